#pragma once

#include "Platform/Animation/AnimationEventReceiver.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Ref.h"

class EnemyAudioController;

/// On the animated body: turns the clips' footstep marks into the enemy's step sounds and
/// tells a scripted walk that it reached its end.
class EnemyAnimationEvent : public mg::Component, public mg::AnimationEventReceiver {
    MG_COMPONENT(EnemyAnimationEvent)
public:
    void Start() override;
    bool OnAnimationEvent(const mg::AnimationEvent& event) override;

    void LeftFoodWalk();
    void RightFoodWalk();
    void LeftFoodRun();
    void RightFoodRun();
    void EndWay() { OnEndWay.Invoke(); }
    /// The moment a blow lands in the attack and kill clips; the brain times its own hit sound,
    /// so this only marks the moment.
    void AttackHit() { OnAttackHit.Invoke(); }

    EnemyAudioController* AudioController() const { return _audioController.Get(); }

    mg::Event<> OnEndWay;
    mg::Event<> OnAttackHit;

private:
    EnemyAudioController* Audio();

    mg::Ref<EnemyAudioController> _audioController;
};
