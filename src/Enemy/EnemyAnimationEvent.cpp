/*
 * Matches the function name in an animation event to a handler. Step names go to the enemy's audio
 * controller, while EndWay and AttackHit are passed on to subscribers. The audio controller is
 * looked up on need, first on the enemy instance and then among this object's parents, and kept
 * for later steps.
 */
#include "Enemy/EnemyAnimationEvent.h"

#include "Enemy/EnemyAudioController.h"
#include "Enemy/EnemyController.h"
#include "Platform/Core/GameObject.h"

void EnemyAnimationEvent::Start() {
    // Called only to fill the stored reference early; if nothing is found, the next step looks
    // again.
    Audio();
}

EnemyAudioController* EnemyAnimationEvent::Audio() {
    if (!_audioController) {
        EnemyAudioController* audio = nullptr;
        if (auto* enemy = EnemyController::Instance()) audio = enemy->GetComponent<EnemyAudioController>();
        // A body shown without the brain (showcase, tests) still steps with its own object's sounds.
        if (!audio) audio = gameObject().GetComponentInParent<EnemyAudioController>();
        _audioController.Reset(audio);
    }
    return _audioController.Get();
}

void EnemyAnimationEvent::LeftFoodWalk() {
    if (auto* a = Audio()) a->FootStepWalk();
}

void EnemyAnimationEvent::RightFoodWalk() {
    // Both feet share one sound call; the separate handlers exist because the events name them
    // separately.
    if (auto* a = Audio()) a->FootStepWalk();
}

void EnemyAnimationEvent::LeftFoodRun() {
    if (auto* a = Audio()) a->FootStepRun();
}

void EnemyAnimationEvent::RightFoodRun() {
    if (auto* a = Audio()) a->FootStepRun();
}

// Names are compared exactly, spelling included, so renaming one here means renaming it in the
// clips. False means the name is not handled here.
bool EnemyAnimationEvent::OnAnimationEvent(const mg::AnimationEvent& event) {
    const auto& f = event.function;
    if (f == "LeftFoodWalk")
        LeftFoodWalk();
    else if (f == "RightFoodWalk")
        RightFoodWalk();
    else if (f == "LeftFoodRun")
        LeftFoodRun();
    else if (f == "RightFoodRun")
        RightFoodRun();
    else if (f == "EndWay")
        EndWay();
    else if (f == "AttackHit")
        AttackHit();
    else
        return false;
    return true;
}
