#pragma once

#include <vector>

#include "Core/LocalizatedSprite.h"
#include "Platform/Audio/AudioClip.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Ref.h"

namespace mg {
class Button;
class GameObject;
class Text;
}  // namespace mg

class LocalizatedText;
class TaskHelpBadge;

/// The task window: the chapter's current task lines, a back button and the hint button.
/// The game waits while it is open.
class TaskUIController : public mg::Component {
    MG_COMPONENT(TaskUIController)
public:
    mg::Event<> OnSecondSightClick;
    mg::Event<> OnBackButtonClick;

    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;

    /// Lines are known by the text object itself; the caller keeps it alive while shown.
    void AddQuestText(const LocalizatedText* text);
    void DeleteQuestText(const LocalizatedText* text);
    void DeleteTaskTexts();
    mg::Text* GetText(const LocalizatedText* text) const;

    void Show();
    void Hide();
    void Back();
    void SecondSightClick();
    void LocalisationUpdate();

    /// The shown line labels in the order added.
    std::vector<mg::Text*> Lines() const;
    bool IsOpen() const;

private:
    struct Line {
        mg::Ref<mg::Text> label;
        mg::Ref<mg::GameObject> root;
        const LocalizatedText* text = nullptr;
    };

    mg::Ref<mg::GameObject> _screen;
    mg::Ref<mg::GameObject> _questTextParent;
    mg::Ref<mg::GameObject> _questTextTemplate;
    mg::Ref<mg::GameObject> _notification;
    mg::Ref<mg::Button> _backButton;
    mg::Ref<mg::Button> _secondSightButton;
    bool _secondSightBtnActive = true;
    LocalizatedSprite _secondSightLocalizated;
    LocalizatedSprite _secondSightLocalizatedDeactivated;
    mg::AudioClipHandle _buttonClick;
    mg::Ref<TaskHelpBadge> _help;
    std::vector<Line> _questTexts;
    mg::Subscription _backClick;
    mg::Subscription _hintClick;
};
