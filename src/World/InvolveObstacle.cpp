/*
 * Plays the break animation and sound, runs the callback, turns the collider off and destroys the
 * object after a delay; a use without permission changes nothing.
 */
#include "World/InvolveObstacle.h"

#include "Platform/Core/Engine.h"
#include "Platform/SceneData/FieldVisitor.h"

void InvolveObstacle::Visit(mg::FieldVisitor& v) {
    InvolveComponent::Visit(v);
    v("_animationTrigger", _animationTrigger);
    v("_destroyDelay", _destroyDelay);
}

void InvolveObstacle::Involve(bool makeNoize, Callback callback) {
    if (!HaveInvolvePermission()) return;
    monoHelper.PlayAnimation(_animationTrigger);
    monoHelper.PlayAudio();
    if (makeNoize) monoHelper.MakeNoize();
    if (callback) callback();
    monoHelper.ColliderEnable(false);
    mg::Ref<mg::GameObject> self(&gameObject());
    // The object has to outlive this call by _destroyDelay, 1 s by default, so that the animation
    // can be seen.
    StartRoutine(MonoHelper::Delay([self] { mg::Destroy(self.Get()); }, _destroyDelay));
    OnInvoledEvent();
}
