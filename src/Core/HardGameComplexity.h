/*
 * Supplies constants under the names that GameComplexityConfig::From reads, so this class can be
 * its Table argument. Renaming or removing one stops that template from compiling for this class.
 */
#pragma once

/// The Hard difficulty's tuning.
class HardGameComplexity {
public:
    static constexpr float PlayerSpeed = 3.7f;
    static constexpr float PlayerInteractionDistance = 2.1f;
    static constexpr float LookAroundTime = 4.f;
    static constexpr float PatrollingSpeed = 2.f;
    static constexpr float SpeedToLastPosition = 3.f;
    static constexpr float MoveToPlayerSpeed = 3.3f;
    // Measured from the forward direction to either side, so 90 covers the front half circle.
    static constexpr float DetectAngle = 90.f;
    static constexpr float DeadDistance = 2.6f;
    static constexpr float DistanceDetectWhenPlayerBack = 2.f;
    static constexpr float DistanceDetect = 15.f;
    static constexpr float DistanceDetectNoize = 12.f;
    static constexpr float GetOutChance = 45.f;
    static constexpr float DetectDelay = 1.f;
};
