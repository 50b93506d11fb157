#pragma once

#include <functional>

#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/Ref.h"

namespace mg {
class GameObject;
class Transform;
}  // namespace mg

/// Turns the view from the touch-drag axes: the body yaws, the camera pitches within a limit.
/// Scripted moments turn the view towards a point instead.
class PlayerRotate : public mg::Component {
    MG_COMPONENT(PlayerRotate)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

    /// Records the limit and the body's heading; the pitch stays level until unlimited.
    void LimitRotate(const mg::Vector2& limit);
    void UnlimitRotate() { _limited = false; }
    void ChangeRotateSpeed(float speed) { _rotationSpeed = speed; }
    /// Turns body and camera to face `point`; `callback` runs once when done.
    void RotateTo(const mg::Vector3& point, std::function<void()> callback);
    /// Eases the camera's pitch towards `point`; completes only if the body already faces it.
    void RotateVerticalTo(const mg::Vector3& point, std::function<void()> callback);
    /// Stops a turn without running its callback.
    void CancelRotateTo();

    float RotationSpeed() const { return _rotationSpeed; }
    bool Limited() const { return _limited; }
    bool IsRotatingTo() const { return _rotateTo; }
    mg::Transform* Camera() const;

private:
    mg::Routine RotateRoutine(mg::Vector3 point, std::function<void()> callback);
    mg::Routine RotateVerticalRoutine(mg::Vector3 point, std::function<void()> callback);

    /// The camera object, a child of the body.
    mg::Ref<mg::GameObject> _camera;
    float _rotationSpeed = 3.25f;
    mg::Ref<mg::GameObject> _originTransform;
    mg::Transform* Body() const;
    bool _limited = false;
    mg::Vector2 _limitAngels{0.f};
    mg::Vector3 _preLimitDirection{0.f, 0.f, 1.f};
    float _verticalAngelLimit = 35.f;
    bool _rotateTo = false;
};
