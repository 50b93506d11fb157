#pragma once

/// One difficulty's tuning values, as the player and the enemy copy them when they start.
struct GameComplexityConfig {
    float PlayerSpeed;
    float PlayerInteractionDistance;
    float LookAroundTime;  ///< seconds
    float PatrollingSpeed;
    float SpeedToLastPosition;
    float MoveToPlayerSpeed;
    float DetectAngle;  ///< degrees from the forward direction
    float DeadDistance;
    float DistanceDetectWhenPlayerBack;
    float DistanceDetect;
    float DistanceDetectNoize;
    float GetOutChance;  ///< percent
    float DetectDelay;   ///< kept for completeness; the enemy uses its own detect delay

    /// Copies the fields of one of the fixed tables.
    template <class Table>
    static constexpr GameComplexityConfig From() {
        return {Table::PlayerSpeed,
                Table::PlayerInteractionDistance,
                Table::LookAroundTime,
                Table::PatrollingSpeed,
                Table::SpeedToLastPosition,
                Table::MoveToPlayerSpeed,
                Table::DetectAngle,
                Table::DeadDistance,
                Table::DistanceDetectWhenPlayerBack,
                Table::DistanceDetect,
                Table::DistanceDetectNoize,
                Table::GetOutChance,
                Table::DetectDelay};
    }
};
