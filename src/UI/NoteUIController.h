#pragma once

#include <string>

#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Ref.h"

namespace mg {
class Button;
class GameObject;
class Text;
}  // namespace mg

/// The window that shows a note's text; the game waits while it is open.
class NoteUIController : public mg::Component {
    MG_COMPONENT(NoteUIController)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Start() override;

    void Open(const std::string& note);
    void Close();

    bool IsOpen() const;
    mg::Button* ExitButton() const { return exitButton.Get(); }

private:
    mg::Ref<mg::Text> text;
    mg::Ref<mg::Button> exitButton;
    mg::Ref<mg::GameObject> screen;
    mg::Subscription _exitClick;
};
