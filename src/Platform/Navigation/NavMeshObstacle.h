#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"
#include "Platform/Navigation/NavMeshCarve.h"

namespace mg {

/// A box (about `center`, in its object's space) that, with `carving`, cuts the navigation mesh
/// while the component is enabled, e.g. a door that blocks paths while closed. Agents do not
/// otherwise avoid it. A moving carver stops cutting until it has stood still for
/// `carvingTimeToStationary` (with `carveOnlyStationary`), so a swinging door rebuilds once.
class NavMeshObstacle : public Component {
    MG_COMPONENT(NavMeshObstacle)
public:
    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    Vector3 center() const { return _center; }
    void SetCenter(const Vector3& center) { _center = center; }
    Vector3 size() const { return _size; }
    void SetSize(const Vector3& size) { _size = glm::abs(size); }
    bool carving() const { return _carving; }
    void SetCarving(bool carving);
    bool carveOnlyStationary() const { return _carveOnlyStationary; }
    /// World units the obstacle must move before its cut is redone.
    float carvingMoveThreshold() const { return _carvingMoveThreshold; }
    /// Seconds of stillness before a moved obstacle cuts again.
    float carvingTimeToStationary() const { return _carvingTimeToStationary; }

    /// The cut at the obstacle's current pose.
    NavMeshCarve CurrentCarve() const;

private:
    Vector3 _center{0.f};
    Vector3 _size{1.f};
    bool _carving = false;
    bool _carveOnlyStationary = true;
    float _carvingMoveThreshold = 0.1f;
    float _carvingTimeToStationary = 0.5f;
};

}  // namespace mg
