/*
 * Turns the view, either from input or towards a given point. In Update the horizontal axis yaws
 * the body and the vertical axis pitches the camera, so the two transforms together make up the
 * view direction. RotateTo and RotateVerticalTo raise _rotateTo, which suspends Update, and a
 * routine then eases the rotation frame by frame. A finished routine lowers the flag and runs the
 * callback.
 */
#include "Player/PlayerRotate.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Input/Input.h"
#include "Platform/SceneData/FieldVisitor.h"

void PlayerRotate::Visit(mg::FieldVisitor& v) {
    v("_camera", _camera);
    v("_rotationSpeed", _rotationSpeed);
    v("_verticalAngelLimit", _verticalAngelLimit);
    v.State("_limited", _limited);
    v.State("_rotateTo", _rotateTo);
}

void PlayerRotate::Awake() {
    _originTransform.Reset(&gameObject());
}

mg::Transform* PlayerRotate::Camera() const {
    auto* camera = _camera.Get();
    return camera ? &camera->transform() : nullptr;
}

mg::Transform* PlayerRotate::Body() const {
    auto* body = _originTransform.Get();
    return body ? &body->transform() : nullptr;
}

void PlayerRotate::Update() {
    if (_rotateTo) return;
    auto* body = Body();
    auto* camera = Camera();
    if (!body || !camera) return;

    const float h = mg::Input::GetAxisRaw("H");
    const float v = mg::Input::GetAxisRaw("Y");
    const float dt = mg::Time::deltaTime();
    // The step scales with frame time: at speed 3.25, an axis value of 10 and a 0.02 second frame
    // turn the view by 0.65 degrees.
    float pitch = camera->localEulerAngles().x - v * dt * _rotationSpeed;
    const float yaw = body->localEulerAngles().y + h * dt * _rotationSpeed;

    // The limit is tested on directions instead of raw angles, because 350 and -10 degrees mean
    // the same pitch. Both lie 10 degrees from the horizontal here.
    const mg::Vector3 d = mg::Math::Euler(pitch, yaw, 0.f) * mg::Math::Forward();
    const mg::Vector3 flat{d.x, 0.f, d.z};
    // A step past the limit is dropped whole, not clamped, so the pitch can come to rest slightly
    // short of it.
    if (mg::Math::Angle(d, flat) > _verticalAngelLimit) pitch = camera->eulerAngles().x;
    // Comes last so that it overrides the input pitch; yaw still follows the input while limited.
    if (_limited) pitch = body->eulerAngles().x;

    body->SetLocalEulerAngles({body->localEulerAngles().x, yaw, 0.f});
    const mg::Vector3 cameraEuler = camera->localEulerAngles();
    camera->SetLocalEulerAngles({pitch, cameraEuler.y, cameraEuler.z});
}

void PlayerRotate::LimitRotate(const mg::Vector2& limit) {
    _limitAngels = limit;
    if (auto* body = Body()) _preLimitDirection = body->forward();
    _limited = true;
}

void PlayerRotate::RotateTo(const mg::Vector3& point, std::function<void()> callback) {
    _rotateTo = true;
    StartRoutine(RotateRoutine(point, std::move(callback)));
}

void PlayerRotate::RotateVerticalTo(const mg::Vector3& point, std::function<void()> callback) {
    _rotateTo = true;
    StartRoutine(RotateVerticalRoutine(point, std::move(callback)));
}

// StopAllRoutines ends the turn before it can lower the flag itself, so the flag is cleared here
// or Update would stay suspended.
void PlayerRotate::CancelRotateTo() {
    _rotateTo = false;
    StopAllRoutines();
}

mg::Routine PlayerRotate::RotateRoutine(mg::Vector3 point, std::function<void()> callback) {
    auto* body = Body();
    auto* camera = Camera();
    if (!body || !camera) {
        _rotateTo = false;
        co_return;
    }
    const mg::Vector3 bodyPosition = body->position();
    // The point is taken at the body's own height, so the body only yaws; the height difference
    // goes into the camera's pitch.
    const mg::Vector3 b = mg::Math::Normalized(mg::Vector3{point.x, bodyPosition.y, point.z} - bodyPosition);
    const mg::Vector3 c = mg::Math::Normalized(point - camera->position());
    const mg::Quaternion bodyTarget = mg::Math::LookRotation(b);
    const mg::Quaternion cameraTarget =
        mg::Math::Euler(mg::Math::EulerAngles(mg::Math::LookRotation(c)).x, 0.f, 0.f);
    const mg::Vector3 bodyTargetForward = bodyTarget * mg::Math::Forward();
    for (;;) {
        if (!(body = Body()) || !(camera = Camera())) co_return;
        // Measured before this frame's step and only for the body's heading. A dot product of 0.99
        // is about 8 degrees off, so the turn ends near the target, not exactly on it.
        const float measure = glm::dot(body->forward(), bodyTargetForward);
        // Covers a share of the remaining angle: 0.08 of it in a 0.02 second frame, so the turn
        // slows as it closes in.
        const float t = mg::Time::deltaTime() * 4.f;
        body->SetRotation(mg::Math::Slerp(body->rotation(), bodyTarget, t));
        camera->SetLocalRotation(mg::Math::Slerp(camera->localRotation(), cameraTarget, t));
        co_await mg::NextFrame();
        if (measure >= 0.99f) break;
    }
    // Lowered before the callback, so that a callback may start another turn without its flag
    // being cleared afterwards.
    _rotateTo = false;
    if (callback) callback();
}

mg::Routine PlayerRotate::RotateVerticalRoutine(mg::Vector3 point, std::function<void()> callback) {
    auto* body = Body();
    auto* camera = Camera();
    if (!body || !camera) {
        _rotateTo = false;
        co_return;
    }
    // Keeps the point's height and starts at the camera, unlike the flattened body direction in
    // RotateRoutine.
    const mg::Vector3 c = mg::Math::Normalized(point - camera->position());
    const mg::Quaternion cameraTarget =
        mg::Math::Euler(mg::Math::EulerAngles(mg::Math::LookRotation(c)).x, 0.f, 0.f);
    for (;;) {
        if (!(body = Body()) || !(camera = Camera())) co_return;
        // The body does not turn here, so this only completes if it already faced the point.
        const float measure = glm::dot(body->forward(), c);
        camera->SetLocalRotation(
            mg::Math::Slerp(camera->localRotation(), cameraTarget, mg::Time::deltaTime() * 4.f));
        co_await mg::NextFrame();
        if (measure >= 0.99f) break;
    }
    _rotateTo = false;
    if (callback) callback();
}
