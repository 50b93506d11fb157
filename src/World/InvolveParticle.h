#pragma once

#include "Platform/Audio/AudioClip.h"
#include "World/InvolveComponent.h"

class AnimatedObject;

/// Used with its item it bursts into a particle effect, which is removed after a delay.
class InvolveParticle : public InvolveComponent {
    MG_COMPONENT(InvolveParticle)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Involve(bool makeNoize, Callback callback) override;

private:
    mg::Ref<mg::GameObject> _particleSystem;
    float _destroyDelay = 1.f;
    bool _destroySelf = false;
    mg::AudioClipHandle _audio;
    mg::Ref<AnimatedObject> _animatedObject;
};
