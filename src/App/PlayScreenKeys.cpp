/*
 * Finds the play screen's buttons for the desktop keys and decides what the back key closes.
 * Everything is looked up through the UI hub at the moment of the call and nothing is kept, so a
 * scene change leaves no stale pointers here.
 */
#include "App/PlayScreenKeys.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/UI/Button.h"
#include "UI/BookReadUIController.h"
#include "UI/GameScreenUIController.h"
#include "UI/InventoryUIController.h"
#include "UI/ItemDescriptionUIController.h"
#include "UI/NoteUIController.h"
#include "UI/TaskUIController.h"
#include "UI/TouchLayoutEditorUIController.h"
#include "UI/UIController.h"

namespace {
GameScreenUIController* Screen() {
    UIController* hub = UIController::Instance();
    return hub ? hub->gameScreen() : nullptr;
}

// Takes parents into account: a button inside a hidden window doesn't count as shown.
bool Shown(const mg::Button* button) {
    return button && button->gameObject().activeInHierarchy();
}
}  // namespace

// Returns the button even when it is hidden, so the caller has to test that before pressing it.
mg::Button* PlayScreenKeys::ContextButton() {
    GameScreenUIController* screen = Screen();
    return screen ? screen->InteractButton() : nullptr;
}

mg::Button* PlayScreenKeys::LampButton() {
    GameScreenUIController* screen = Screen();
    return screen ? screen->LampButton() : nullptr;
}

mg::Button* PlayScreenKeys::TaskButton() {
    GameScreenUIController* screen = Screen();
    return screen ? screen->TaskButton() : nullptr;
}

// Closes at most one window a call, returning after the first match, so the order of the tests is
// the stacking order.
void PlayScreenKeys::Back() {
    // The layout editor stands over everything, the options window included, in either scene.
    if (auto* editor = mg::FindFirstObjectOfType<TouchLayoutEditorUIController>();
        editor && editor->IsShown()) {
        editor->Done();
        return;
    }
    // Looked up after the editor, which is found without the hub.
    UIController* hub = UIController::Instance();
    if (!hub) return;
    // Top first: the description opens over the strip, the reading windows over the play screen.
    InventoryUIController* inventory = hub->inventory();
    // The description's open state is read from its cancel button being visible.
    ItemDescriptionUIController* description = inventory ? inventory->Description() : nullptr;
    if (description && Shown(description->CancelButton())) {
        description->Cancel();
        return;
    }
    if (BookReadUIController* book = hub->bookWindow(); book && book->IsOpen()) {
        hub->HideBook();
        return;
    }
    if (NoteUIController* note = hub->note(); note && note->IsOpen()) {
        note->Close();
        return;
    }
    if (TaskUIController* tasks = hub->taskList(); tasks && tasks->IsOpen()) {
        tasks->Back();
        return;
    }
    hub->ShownOptions();
}
