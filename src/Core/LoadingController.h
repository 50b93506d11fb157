/*
 * Declares the component that owns the loading screen and the subscription that hides it again.
 */
#pragma once

#include <memory>

#include "Core/LoadingScreen.h"
#include "Core/LodingScreenUIController.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"

/// Starts the loading screen when the loading scene opens.
class LoadingController : public mg::Component {
    MG_COMPONENT(LoadingController)
public:
    mg::Ref<mg::GameObject> GhostModeText;

    void Visit(mg::FieldVisitor& v) override;
    void OnEnable() override;
    // Null until OnEnable has run.
    const std::shared_ptr<LoadingScreen>& loadingScreen() const { return _loadingScreen; }

private:
    mg::Ref<LodingScreenUIController> _uiController;
    // The owning reference: the screen's own callback and the listener hold weak ones, so dropping
    // this can end the screen.
    std::shared_ptr<LoadingScreen> _loadingScreen;
    mg::Subscription _finished;
};
