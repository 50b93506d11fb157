/*
 * Switches on a particle effect with a sound and an optional companion animation, then destroys
 * the effect after a delay. A use without permission changes nothing, and the makeNoize flag is
 * ignored.
 */
#include "World/InvolveParticle.h"

#include "Platform/Core/Engine.h"
#include "Platform/Rendering/ParticleSystem.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "World/AnimatedObject.h"

void InvolveParticle::Visit(mg::FieldVisitor& v) {
    InvolveComponent::Visit(v);
    v("_particleSystem", _particleSystem);
    v("_destroyDelay", _destroyDelay);
    v("_destroySelf", _destroySelf);
    v("_audio", _audio);
    v("_animatedObject", _animatedObject);
}

void InvolveParticle::Involve(bool, Callback callback) {
    if (!HaveInvolvePermission()) return;
    if (auto* effect = _particleSystem.Get()) {
        // The effect object is made active before its particle systems are looked up and played.
        effect->SetActive(true);
        for (auto* p : effect->GetComponentsInChildren<mg::ParticleSystem>())
            p->Play();
    }
    monoHelper.PlayOneShotAudio(_audio);
    if (callback) callback();
    if (auto* companion = _animatedObject.Get()) companion->Play();
    monoHelper.ColliderEnable(false);
    mg::Ref<mg::GameObject> effect = _particleSystem;
    mg::Ref<mg::GameObject> self(&gameObject());
    // The routine gets its own copies, so it reads no member of this component when the delay
    // ends. With _destroySelf off only the effect goes.
    bool destroySelf = _destroySelf;
    StartRoutine(MonoHelper::Delay(
        [effect, self, destroySelf] {
            mg::Destroy(effect.Get());
            if (destroySelf) mg::Destroy(self.Get());
        },
        _destroyDelay));
    OnInvoledEvent();
}
