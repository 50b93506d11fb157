/*
 * Puts a note's text in its window and sets the time scale to 0, until Close, called directly or
 * by the exit button, hides the window again.
 */
#include "UI/NoteUIController.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Time.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Text.h"

void NoteUIController::Visit(mg::FieldVisitor& v) {
    v("text", text);
    v("exitButton", exitButton);
    v("screen", screen);
}

void NoteUIController::Start() {
    if (exitButton) _exitClick = exitButton->onClick.Subscribe([this] { Close(); });
}

void NoteUIController::Open(const std::string& note) {
    if (screen) screen->SetActive(true);
    if (text) text->text = note;
    mg::Time::SetTimeScale(0.f);
}

void NoteUIController::Close() {
    if (screen) screen->SetActive(false);
    // The scale becomes 1 here, whatever it was before Open.
    mg::Time::SetTimeScale(1.f);
}

bool NoteUIController::IsOpen() const {
    return screen && screen->activeSelf();
}
