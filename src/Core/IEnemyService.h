#pragma once

#include "Platform/Core/Math.h"

namespace mg {
class Transform;
}

/// What the subsystems below the enemy ask of it. Provided by the enemy while it is in the scene.
class IEnemyService {
public:
    virtual ~IEnemyService() = default;

    /// The player's noise this frame.
    virtual void OnMakeNoize() = 0;
    /// From the enemy's feet. [Limits: distance >= 0, world units]
    virtual bool IsInDistanceTo(const mg::Transform& target, float distance) const = 0;
    /// A chance to pull the hidden player out of the hiding place it watches.
    virtual void MaulgrimKillOnShelter() = 0;
    /// A fear ward's stun and its end.
    virtual void Stun() = 0;
    virtual void UnStun() = 0;
    /// Freezes the enemy where it stands (a fear statue has the kill).
    virtual void Deactivate() = 0;

    // What the player's fear watches.
    virtual mg::Vector3 Position() const = 0;
    virtual bool IsDetectPlayer() const = 0;
    /// 0, 1 or 2 by height.
    virtual int InFloorCount() const = 0;
};
