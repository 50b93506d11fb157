/*
 * Builds an entry from key labels, compares it with the password and reports the outcome through
 * events. OnButtonClick calls Try itself once the entry is full, and scene calls reach the same
 * methods by name. With a codeText widget, its text is the entry that is read back; _entry serves
 * when there is none.
 */
#include "World/CodeLock.h"

#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/UI/Text.h"
#include "UI/UIController.h"
#include "World/PickUpComponent.h"

void CodeLock::Visit(mg::FieldVisitor& v) {
    v("OnSuccess", OnSuccess);
    v("OnFailure", OnFailure);
    v("OnUsingWhileOpened", OnUsingWhileOpened);
    v("OnInput", OnInput);
    v("_FullNote", _FullNote);
    v("password", password);
    v("isOpen", isOpen);
    v("maxCharacters", maxCharacters);
    v("codeText", codeText);
}

void CodeLock::Start() {
    if (!uiController) uiController = UIController::InstanceRef();
    SetDisplay({});
}

std::string CodeLock::Display() const {
    if (auto* t = codeText.Get()) return t->text;
    return _entry;
}

void CodeLock::SetDisplay(const std::string& text) {
    _entry = text;
    if (auto* t = codeText.Get()) t->text = text;
}

void CodeLock::OnButtonClick(const std::string& textToAdd) {
    OnInput.Invoke();
    std::string entry = Display() + textToAdd;
    // With a limit of 6, "12345" plus "67" is cut to "123456" and tried at once. A negative limit
    // turns off both the cut and the automatic try.
    if (maxCharacters >= 0 && entry.size() > std::size_t(maxCharacters))
        entry.resize(std::size_t(maxCharacters));
    SetDisplay(entry);
    if (entry.size() == std::size_t(maxCharacters)) Try();
}

void CodeLock::Try() {
    if (isOpen) {
        OnUsingWhileOpened.Invoke();
        SetDisplay("Error");
        return;
    }
    if (Display() == password.ToString()) {
        OnDoorOpened.Invoke();
        auto* ui = uiController.Get();
        auto* note = _FullNote.Get();
        if (ui && note) ui->DellInventoryItem(note->GetItem());
        OnSuccess.Invoke();
        // Set after both events, so their handlers still see the lock as closed.
        isOpen = true;
    } else {
        OnFailure.Invoke();
    }
    SetDisplay({});
}

void CodeLock::Erase() {
    std::string entry = Display();
    if (!entry.empty()) {
        entry.pop_back();
        SetDisplay(entry);
    }
}

void CodeLock::Clear() {
    if (!Display().empty()) SetDisplay({});
}

bool CodeLock::ReceiveSceneCall(std::string_view method, const std::string& argument) {
    if (method == "OnButtonClick")
        OnButtonClick(argument);
    else if (method == "Try")
        Try();
    else if (method == "Erase")
        Erase();
    else if (method == "Clear")
        Clear();
    else
        return false;
    return true;
}
