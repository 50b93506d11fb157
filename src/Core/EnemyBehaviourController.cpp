#include "Core/EnemyBehaviourController.h"

#include "Platform/Core/Engine.h"
#include "Platform/SceneData/FieldVisitor.h"

void EnemyBehaviourController::Visit(mg::FieldVisitor& v) {
    v.State("Mode", Mode);
}

void EnemyBehaviourController::Awake() {
    for (auto* other : mg::FindObjectsOfType<EnemyBehaviourController>()) {
        if (other != this && !other->IsDestroyRequested()) {
            mg::Destroy(&gameObject());
            return;
        }
    }
    mg::DontDestroyOnLoad(&gameObject());
}

EnemyBehaviourController* EnemyBehaviourController::Current() {
    for (auto* c : mg::FindObjectsOfType<EnemyBehaviourController>())
        if (!c->IsDestroyRequested()) return c;
    return nullptr;
}

MaulgrimBehaviourEnum EnemyBehaviourController::CurrentMode() {
    auto* c = Current();
    return c ? c->Mode : MaulgrimBehaviourEnum::Normal;
}
