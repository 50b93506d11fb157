/*
 * Captures the controls' layout in Awake, before Start first moves them, then loads and applies
 * the stored places for the current screen size. Update repeats this when that size changes.
 */
#include "UI/TouchLayoutApplier.h"

#include "Platform/Core/GameObject.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/UI/UISystem.h"
#include "UI/TouchLayout.h"

void TouchLayoutApplier::Visit(mg::FieldVisitor& v) {
    v("_controls", _controls);
}

void TouchLayoutApplier::Awake() {
    for (auto& ref : _controls)
        if (mg::GameObject* o = ref.Get()) _placements.emplace_back(*o);
}

void TouchLayoutApplier::Start() {
    Apply();
}

void TouchLayoutApplier::Update() {
    // A window dragged to another shape brings that shape's own layout.
    mg::UISystem* ui = mg::UISystem::Current();
    if (ui && ui->screenSize() != _appliedScreen) Apply();
}

void TouchLayoutApplier::Apply() {
    mg::UISystem* ui = mg::UISystem::Current();
    if (!ui) return;
    // Update compares against this value, so an unchanged screen is not laid out again every
    // frame.
    _appliedScreen = ui->screenSize();
    TouchLayout::Apply(TouchLayout::Load(_appliedScreen), _placements, TouchLayout::RootRect(gameObject()));
}
