/*
 * Links one difficulty to a two-look button. Pressing the disabled look stores the difficulty and
 * raises OnChangeQuality; the button does not change its own look then, but leaves that to whoever
 * calls Activate or Deactivate.
 */
#include "Menu/QualityBtn.h"

#include "Core/ComplexityController.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "UI/StateButton.h"

void QualityBtn::Visit(mg::FieldVisitor& v) {
    v("_quality", _quality);
    v("_stateButton", _stateButton);
}

void QualityBtn::Awake() {
    if (auto* button = _stateButton.Get())
        _press = button->OnUnactiveButtonClick.Subscribe([this] { Choose(); });
}

void QualityBtn::Activate() {
    if (!Unlocked(_quality)) return;
    if (auto* button = _stateButton.Get()) button->ChangeStateToActive();
}

void QualityBtn::Deactivate() {
    if (auto* button = _stateButton.Get()) button->ChangeStateToUnactive();
}

bool QualityBtn::Unlocked(GameQuality quality) {
    switch (quality) {
        case GameQuality::Normal:
            return true;
        case GameQuality::Hard:
            return ComplexityController::HardUnlocked();
        case GameQuality::Insane:
            return ComplexityController::InsaneUnlocked();
    }
    // A value outside the three named difficulties counts as locked.
    return false;
}

void QualityBtn::Choose() {
    if (!Unlocked(_quality)) return;
    // Stored before the event, because listeners read the current difficulty back from
    // ComplexityController.
    ComplexityController::SetComplexity(_quality);
    OnChangeQuality.Invoke(_quality);
}
