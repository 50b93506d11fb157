/*
 * Keeps a group of difficulty buttons in step with the stored difficulty. While enabled it listens
 * to each button; a choice refreshes all the looks first and then raises its own event, so
 * listeners find them current.
 */
#include "Menu/QualitySelector.h"

#include "Core/ComplexityController.h"
#include "Menu/QualityBtn.h"
#include "Platform/SceneData/FieldVisitor.h"

void QualitySelector::Visit(mg::FieldVisitor& v) {
    v("_btns", _btns);
}

void QualitySelector::OnEnable() {
    _changes.clear();
    for (auto& ref : _btns)
        if (auto* button = ref.Get())
            _changes.push_back(button->OnChangeQuality.Subscribe([this](GameQuality) {
                UpdateStates();
                OnChangeQuality.Invoke();
            }));
    UpdateStates();
    OnChangeQuality.Invoke();
}

void QualitySelector::OnDisable() {
    _changes.clear();
}

void QualitySelector::UpdateStates() {
    const GameQuality current = ComplexityController::Complexity();
    for (auto& ref : _btns)
        if (auto* button = ref.Get()) {
            // With Hard stored, the Hard button is activated and the Normal and Insane ones are
            // deactivated.
            if (button->Quality() == current)
                button->Activate();
            else
                button->Deactivate();
        }
}
