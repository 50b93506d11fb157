/*
 * Turns the clicks of two buttons into two events, and shows one button in place of the other.
 */
#include "UI/StateButton.h"

#include "Platform/Core/GameObject.h"
#include "Platform/SceneData/FieldVisitor.h"

void StateButton::Visit(mg::FieldVisitor& v) {
    v("_activeBtn", _activeBtn);
    v("_unactiveBtn", _unactiveBtn);
}

// No face is chosen here: until a ChangeState call, both buttons keep the state they came with.
void StateButton::Awake() {
    if (_activeBtn) _activeClick = _activeBtn->onClick.Subscribe([this] { OnActiveButtonClick.Invoke(); });
    if (_unactiveBtn)
        _unactiveClick = _unactiveBtn->onClick.Subscribe([this] { OnUnactiveButtonClick.Invoke(); });
}

void StateButton::ChangeStateToActive() {
    ShowFaces(true);
}

void StateButton::ChangeStateToUnactive() {
    ShowFaces(false);
}

void StateButton::ShowFaces(bool active) {
    if (_activeBtn) _activeBtn->gameObject().SetActive(active);
    if (_unactiveBtn) _unactiveBtn->gameObject().SetActive(!active);
}
