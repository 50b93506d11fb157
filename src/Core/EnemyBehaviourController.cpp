/*
 * Keeps one controller alive in a static reference, so other code can read the mode without
 * holding a pointer. Awake decides which copy survives, SetState flips the mode and its sprite,
 * and CurrentMode reads the mode through instance().
 */
#include "Core/EnemyBehaviourController.h"

#include "Platform/Core/Engine.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/UI/Image.h"

void EnemyBehaviourController::Visit(mg::FieldVisitor& v) {
    v.State("CurrentState", CurrentState);
    v("ActiveButton", ActiveButton);
    v("NotActiveButton", NotActiveButton);
    v("CurrentImage", CurrentImage);
}

void EnemyBehaviourController::Awake() {
    if (auto* first = _instance.Get(); first && first != this && !first->IsDestroyRequested()) {
        mg::Destroy(&gameObject());
        return;
    }
    _instance.Reset(this);
    mg::DontDestroyOnLoad(&gameObject());
    // The survivor starts in Normal, whatever value the field held before Awake.
    CurrentState = MaulgrimBehaviourEnum::Normal;
}

void EnemyBehaviourController::SetState() {
    // Worked out once before either write, so sprite and mode agree; the mode flips even when
    // there is no image.
    const bool toGhost = CurrentState != MaulgrimBehaviourEnum::Ghost;
    if (auto* image = CurrentImage.Get()) image->sprite = toGhost ? ActiveButton : NotActiveButton;
    CurrentState = toGhost ? MaulgrimBehaviourEnum::Ghost : MaulgrimBehaviourEnum::Normal;
}

EnemyBehaviourController* EnemyBehaviourController::instance() {
    auto* c = _instance.Get();
    return c && !c->IsDestroyRequested() ? c : nullptr;
}

MaulgrimBehaviourEnum EnemyBehaviourController::CurrentMode() {
    auto* c = instance();
    return c ? c->CurrentState : MaulgrimBehaviourEnum::Normal;
}
