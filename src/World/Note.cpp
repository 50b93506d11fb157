/*
 * Shows its text through the UI when used, without a permission check. Listeners of onTextChanged
 * get the text on waking as well as on each SetText, so they also receive the starting text.
 */
#include "World/Note.h"

#include "Platform/SceneData/FieldVisitor.h"
#include "UI/UIController.h"

void Note::Visit(mg::FieldVisitor& v) {
    InvolveComponent::Visit(v);
    v("onUse", onUse);
    v("onTextChanged", onTextChanged);
    v("text", text);
}

void Note::Awake() {
    InvolveComponent::Awake();
    onTextChanged.Invoke(text.ToString());
}

void Note::SetText(const LocalizatedText& value) {
    text = value;
    onTextChanged.Invoke(text.ToString());
}

void Note::Involve(bool, Callback) {
    onUse.Invoke();
    if (auto* ui = UIController::Instance()) ui->ShowNote(text.ToString());
}
