/*
 * Turns the distance to the enemy into a timed vibration of two thumps. Update first checks that a
 * hunt is on, then counts down to the second thump, then decides whether a new beat is due.
 * Interval and Strength both scale with Closeness, so rate and force rise together as the enemy
 * nears.
 */
#include "Core/HeartbeatPulse.h"

#include <algorithm>

#include "Core/EnemyBehaviourController.h"
#include "Core/GameServices.h"
#include "Core/TouchWarningSetting.h"
#include "Core/VibrateController.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"

namespace {
// Gives 1 at kNear or closer and 0 at kFar or beyond. At 11, (11 - 2) / 18 is 0.5, so the interval
// is 0.775 s and the strength 0.675.
float Closeness(float distance) {
    return 1.f -
           std::clamp((distance - HeartbeatPulse::kNear) / (HeartbeatPulse::kFar - HeartbeatPulse::kNear),
                      0.f, 1.f);
}
}  // namespace

float HeartbeatPulse::Interval(float distance) {
    return kSlowest + (kFastest - kSlowest) * Closeness(distance);
}

float HeartbeatPulse::Strength(float distance) {
    return kWeakest + (1.f - kWeakest) * Closeness(distance);
}

void HeartbeatPulse::Update() {
    IEnemyService* enemy = GameServices::Enemy().Get();
    const bool hunting = enemy && enemy->IsDetectPlayer() &&
                         EnemyBehaviourController::CurrentMode() != MaulgrimBehaviourEnum::Ghost &&
                         TouchWarningSetting::Active();
    if (!hunting) {
        _hunting = false;
        // A negative value means no second thump is waiting, so one left over from this hunt
        // cannot sound in the next.
        _dubIn = -1.f;
        return;
    }
    const float dt = mg::Time::deltaTime();
    const float distance = mg::Math::Distance(enemy->Position(), transform().position());
    // The first beat comes the moment the hunt starts.
    if (!_hunting) _sinceBeat = Interval(distance);
    _hunting = true;
    // Counted down before the beat check, so a delay set further down starts counting on the next
    // frame.
    if (_dubIn > 0.f) {
        _dubIn -= dt;
        if (_dubIn <= 0.f) VibrateController::Buzz(kDubSeconds, _dubStrength * kDubShare);
    }
    _sinceBeat += dt;
    const float interval = Interval(distance);
    // What is carried over is capped at one interval, so a long frame causes no burst. With an
    // interval of 0.35 s and 2 s gone by, 1.65 is left and cut to 0.35, which gives one more beat
    // on the next frame.
    if (_sinceBeat < interval) return;
    // Keep the overshoot, so the rate is the interval's and not the frame's.
    _sinceBeat = std::min(_sinceBeat - interval, interval);
    // Stored so that the second thump is scaled from its own beat, even if the distance changes in
    // between.
    _dubStrength = Strength(distance);
    VibrateController::Buzz(kBeatSeconds, _dubStrength);
    _dubIn = kDubDelay;
}
