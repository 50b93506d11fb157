#pragma once

#include "Platform/Core/Component.h"

/// The warning by touch: while the Maulgrim hunts the player, a heartbeat through the vibration,
/// a stronger and quicker one the closer it is. Never in Ghost mode; only while the warnings and
/// the vibration are both on.
/// Sits on the player, whose position it measures from.
class HeartbeatPulse : public mg::Component {
    MG_COMPONENT(HeartbeatPulse)
public:
    void Update() override;

    /// Seconds from one beat to the next at `distance` from the hunter. [Limits: distance >= 0]
    static float Interval(float distance);
    /// The beat's strength at `distance`, kWeakest at kFar and beyond.
    static float Strength(float distance);

    static constexpr float kNear = 2.f;
    static constexpr float kFar = 20.f;
    static constexpr float kFastest = 0.35f;
    static constexpr float kSlowest = 1.2f;
    static constexpr float kWeakest = 0.35f;
    /// A beat is two thumps: the first of kBeatSeconds, then after kDubDelay a shorter, softer one.
    static constexpr float kBeatSeconds = 0.08f;
    static constexpr float kDubDelay = 0.18f;
    static constexpr float kDubSeconds = 0.05f;
    static constexpr float kDubShare = 0.6f;

private:
    float _sinceBeat = 0.f;
    float _dubIn = -1.f;
    float _dubStrength = 0.f;
    bool _hunting = false;
};
