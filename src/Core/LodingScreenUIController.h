/*
 * Declares the component that drives the loading screen's widgets. Callers show it, hand it an
 * operation to follow and hide it, while the player's click arrives through Continue. The widget
 * references are checked before each use, so a layout may leave some of them out.
 */
#pragma once

#include <memory>

#include "Core/CustomActionEvent.h"
#include "Core/FadeCanvas.h"
#include "Core/ILoadingScreen.h"
#include "Core/LocalizatedText.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Slider.h"
#include "Platform/UI/Text.h"

/// The loading screen's view: picture, progress bar, tap text and continue button.
class LodingScreenUIController : public mg::Component {
    MG_COMPONENT(LodingScreenUIController)
public:
    // Null until Awake creates it; subscribe after that.
    std::unique_ptr<CustomActionEvent> SceneLoadingFinishedEvent;

    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;

    void Shown(ILoadingScreen::Callback callback);
    void Hide(ILoadingScreen::Callback callback);
    void AddProgress(std::shared_ptr<mg::AsyncOperation> operation);
    void SetFadeSpeed(float speed);
    void Continue();

private:
    mg::Routine FollowProgress(std::shared_ptr<mg::AsyncOperation> operation);

    // Looked up on this object in Awake, unlike the widgets, which come through Visit.
    mg::Ref<FadeCanvas> _fadeCanvas;
    mg::Ref<mg::Slider> _progressBar;
    mg::Ref<mg::Button> _continueBtn;
    mg::Ref<mg::Image> _loadingImg;
    mg::Ref<mg::Text> _tapTxt;
    LocalizatedText _tapLocalizated;
    bool _useTapToContinue = true;
    // Holds the click subscription, whose handler captures this.
    mg::Subscription _continueClick;
};
