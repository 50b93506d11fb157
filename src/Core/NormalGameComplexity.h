/*
 * Holds compile-time constants, read without an object. The speeds rise from PatrollingSpeed 2
 * through SpeedToLastPosition 2.6 and MoveToPlayerSpeed 3 to PlayerSpeed 3.7, so changing one may
 * alter who outruns whom.
 */
#pragma once

/// The Normal difficulty's tuning.
class NormalGameComplexity {
public:
    static constexpr float PlayerSpeed = 3.7f;
    static constexpr float PlayerInteractionDistance = 2.1f;
    static constexpr float LookAroundTime = 4.f;
    static constexpr float PatrollingSpeed = 2.f;
    static constexpr float SpeedToLastPosition = 2.6f;
    static constexpr float MoveToPlayerSpeed = 3.f;
    static constexpr float DetectAngle = 60.f;
    static constexpr float DeadDistance = 2.5f;
    static constexpr float DistanceDetectWhenPlayerBack = 1.f;
    static constexpr float DistanceDetect = 12.f;
    static constexpr float DistanceDetectNoize = 10.f;
    static constexpr float GetOutChance = 25.f;
    static constexpr float DetectDelay = 1.5f;
};
