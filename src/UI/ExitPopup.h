#pragma once

#include <functional>

#include "Platform/Audio/AudioClip.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Ref.h"

namespace mg {
class Button;
class GameObject;
}  // namespace mg

/// The yes/no question before something that cannot be taken back (leaving, starting over).
/// Yes answers and leaves the window up, since the caller is about to change the scene; no
/// answers and closes it.
class ExitPopup : public mg::Component {
    MG_COMPONENT(ExitPopup)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;

    /// Shows the window; `callback` gets the answer. A second Show replaces the first question.
    void Show(std::function<void(bool)> callback);
    void YesClick();
    /// Answers no and closes the window.
    void Hide();

    bool IsShown() const;

private:
    void Answer(bool yes);

    mg::Ref<mg::GameObject> _screen;
    mg::Ref<mg::Button> _yesBtn;
    mg::Ref<mg::Button> _noBtn;
    mg::AudioClipHandle _buttonClick;
    std::function<void(bool)> _result;

    mg::Subscription _yesClick;
    mg::Subscription _noClick;
};
