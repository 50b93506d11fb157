/*
 * Supplies the same set of constants as HardGameComplexity, so GameComplexityConfig::From accepts
 * either. The first four values equal Hard's and the rest differ.
 */
#pragma once

/// The Insane difficulty's tuning: a sight angle of 180 sees all round.
class InsameGameComplexity {
public:
    static constexpr float PlayerSpeed = 3.7f;
    static constexpr float PlayerInteractionDistance = 2.1f;
    static constexpr float LookAroundTime = 4.f;
    static constexpr float PatrollingSpeed = 2.f;
    static constexpr float SpeedToLastPosition = 3.4f;
    // Equal to PlayerSpeed, so the player gains no ground by speed alone; on Hard the player is
    // 0.4 faster.
    static constexpr float MoveToPlayerSpeed = 3.7f;
    static constexpr float DetectAngle = 180.f;
    static constexpr float DeadDistance = 2.8f;
    static constexpr float DistanceDetectWhenPlayerBack = 5.f;
    static constexpr float DistanceDetect = 20.f;
    static constexpr float DistanceDetectNoize = 18.f;
    static constexpr float GetOutChance = 75.f;
    static constexpr float DetectDelay = 0.5f;
};
