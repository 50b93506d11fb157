#include "World/InvolveLock.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "World/PickUpComponent.h"

void InvolveLock::Visit(mg::FieldVisitor& v) {
    InvolveComponent::Visit(v);
    v("OnInvolve", OnInvolve);
    v("_animationTrigger", _animationTrigger);
    v("removeOnOpen", removeOnOpen);
    v("requiredItem", requiredItem);
}

void InvolveLock::Awake() {
    InvolveComponent::Awake();
}

void InvolveLock::Start() {
    // Kept apart from Init so an identifier handed out before the start stays valid. The
    // pick-up's item itself is held, so its identifier may be drawn later.
    if (auto* pickUp = requiredItem.Get()) {
        _requiredItem = pickUp->SharedItem();
        SetPermission(false);
    }
}

void InvolveLock::Involve(bool makeNoize, Callback callback) {
    if (!HaveInvolvePermission()) return;
    mg::Log::Info("lock activated");
    OnInvolve.Invoke();
    monoHelper.PlayAnimation(_animationTrigger);
    monoHelper.PlayAudio();
    if (callback) callback();
    if (makeNoize) monoHelper.MakeNoize();
    if (removeOnOpen) {
        mg::Ref<mg::Component> self(this);
        StartRoutine(MonoHelper::Delay([self] { mg::Destroy(self.Get()); }, 1.f));
    }
    OnInvoledEvent();
}

bool InvolveLock::ReceiveSceneCall(std::string_view method, const std::string&) {
    if (method != "Involve") return false;
    Involve(true, nullptr);
    return true;
}
