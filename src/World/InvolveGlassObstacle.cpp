/*
 * Smashes a window: its particle systems play, its panes are hidden and the collider goes off at
 * once, then the object is destroyed two seconds later. Without the permission nothing happens.
 */
#include "World/InvolveGlassObstacle.h"

#include "Platform/Core/Engine.h"
#include "Platform/Rendering/MeshRenderer.h"
#include "Platform/Rendering/ParticleSystem.h"
#include "Platform/SceneData/FieldVisitor.h"

void InvolveGlassObstacle::Visit(mg::FieldVisitor& v) {
    InvolveComponent::Visit(v);
    v("_window", _window);
}

void InvolveGlassObstacle::Involve(bool makeNoize, Callback callback) {
    if (!HaveInvolvePermission()) return;
    if (auto* window = _window.Get()) {
        for (auto* shards : window->GetComponentsInChildren<mg::ParticleSystem>(true))
            shards->Play();
        for (auto* pane : window->GetComponentsInChildren<mg::MeshRenderer>(true))
            pane->SetEnabled(false);
    }
    if (makeNoize) monoHelper.MakeNoize();
    if (callback) callback();
    monoHelper.ColliderEnable(false);
    // Held as a Ref because something else may destroy the object before the two seconds are over.
    mg::Ref<mg::GameObject> self(&gameObject());
    StartRoutine(MonoHelper::Delay([self] { mg::Destroy(self.Get()); }, 2.f));
    OnInvoledEvent();
}
