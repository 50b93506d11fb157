#pragma once

#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"
#include "Platform/Physics/Ray.h"

namespace mg {

/// A perspective view from its object's transform. Screen points are pixels with the origin
/// at the bottom-left, as touches are.
class Camera : public Component {
    MG_COMPONENT(Camera)
public:
    /// Vertical field of view, degrees. [Limits: 1..179]
    float fieldOfView = 60.f;
    /// [Limits: > 0]
    float nearClipPlane = 0.3f;
    /// [Limits: > nearClipPlane]
    float farClipPlane = 1000.f;

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    /// The first enabled camera (in the order they were enabled) whose object is tagged
    /// "MainCamera"; null when there is none.
    static Camera* main();
    /// Enabled cameras on active objects, in the order they were enabled.
    static const std::vector<Camera*>& allCameras();

    /// The ray from the near plane through a screen point. [Limits: screenSize > 0]
    Ray ScreenPointToRay(const Vector2& screenPoint, const Vector2& screenSize) const;
    /// Screen pixels of a world point; z is its depth in front of the camera, world units
    /// (negative behind it).
    Vector3 WorldToScreenPoint(const Vector3& worldPoint, const Vector2& screenSize) const;
};

}  // namespace mg
