#pragma once

#include <string>

#include "Core/LocalizatedText.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Ref.h"
#include "World/SceneEvent.h"
#include "World/SceneEventReceiver.h"

class PickUpComponent;
class UIController;

namespace mg {
class Text;
}

/// A keypad: collects key labels on its display and opens on the drawn code.
class CodeLock : public mg::Component, public SceneEventReceiver {
    MG_COMPONENT(CodeLock)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Start() override;
    bool ReceiveSceneCall(std::string_view method, const std::string& argument) override;

    /// Appends a key's label; a full entry is tried at once.
    void OnButtonClick(const std::string& textToAdd);
    void Try();
    void Erase();
    void Clear();

    const LocalizatedText& Password() const { return password; }
    void SetPassword(const LocalizatedText& value) { password = value; }
    bool IsOpen() const { return isOpen; }
    void SetIsOpen(bool open) { isOpen = open; }
    /// The current entry.
    std::string Display() const;

    SceneEvent OnSuccess;
    SceneEvent OnFailure;
    SceneEvent OnUsingWhileOpened;
    SceneEvent OnInput;
    mg::Event<> OnDoorOpened;
    /// The full code note; its item leaves the inventory when the lock opens.
    mg::Ref<PickUpComponent> _FullNote;
    mg::Ref<UIController> uiController;
    int maxCharacters = 6;
    mg::Ref<mg::Text> codeText;

private:
    void SetDisplay(const std::string& text);

    LocalizatedText password;
    bool isOpen = false;
    // Kept here too so a keypad without a display widget still works.
    std::string _entry;
};
