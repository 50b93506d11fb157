/*
 * Keeps one shared list of enabled cameras and converts between screen pixels and world space.
 * OnEnable and OnDisable maintain the list, main() searches it in order, and an engine reset
 * empties it. The two conversions use the same model, with +z forward and the aspect ratio
 * widening x, so a change to one needs its mirror in the other.
 */
#include "Platform/Rendering/Camera.h"

#include <algorithm>
#include <cmath>

#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/SceneData/FieldVisitor.h"

namespace mg {
namespace {

std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}

// A new engine starts with no cameras, whatever a previous run left.
const bool g_cameraResetRegistered = [] {
    Engine::RegisterStaticReset([] { Enabled().clear(); });
    return true;
}();

}  // namespace

void Camera::Visit(FieldVisitor& v) {
    v("fieldOfView", fieldOfView);
    v("nearClipPlane", nearClipPlane);
    v("farClipPlane", farClipPlane);
    if (v.loading()) {
        if (fieldOfView < 1.f || fieldOfView > 179.f) v.Error("fieldOfView must be within 1..179 degrees");
        // The negated comparisons refuse NaN as well, which a plain <= test would let through.
        if (!(nearClipPlane > 0.f) || !(farClipPlane > nearClipPlane))
            v.Error("clip planes need 0 < nearClipPlane < farClipPlane");
    }
}

void Camera::OnEnable() {
    auto& list = Enabled();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Camera::OnDisable() {
    std::erase(Enabled(), this);
}

Camera* Camera::main() {
    for (Camera* c : Enabled())
        if (c->gameObject().CompareTag("MainCamera") && !c->IsDestroyRequested()) return c;
    return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() {
    return Enabled();
}

Ray Camera::ScreenPointToRay(const Vector2& p, const Vector2& size) const {
    float w = std::max(size.x, 1.f), h = std::max(size.y, 1.f);
    float tanHalf = std::tan(fieldOfView * Math::kDeg2Rad * 0.5f);
    // Pixels are mapped to -1..1 first: in an 800 x 600 view, p.x = 600 gives 2 * 600 / 800 - 1 =
    // 0.5.
    Vector3 local((2.f * p.x / w - 1.f) * tanHalf * (w / h), (2.f * p.y / h - 1.f) * tanHalf, 1.f);
    const Transform& t = transform();
    Quaternion q = t.rotation();
    // local.z is 1, so scaling by nearClipPlane puts the origin exactly on the near plane.
    return Ray(t.position() + q * (local * nearClipPlane), q * local);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world, const Vector2& size) const {
    float w = std::max(size.x, 1.f), h = std::max(size.y, 1.f);
    float tanHalf = std::tan(fieldOfView * Math::kDeg2Rad * 0.5f);
    const Transform& t = transform();
    Vector3 local = glm::inverse(t.rotation()) * (world - t.position());
    // Avoids dividing by zero for a point level with the camera while keeping its sign. The
    // returned depth is the unchanged local.z.
    float z = std::abs(local.z) < 1e-6f ? (local.z < 0.f ? -1e-6f : 1e-6f) : local.z;
    float x = (local.x / (z * tanHalf * (w / h)) + 1.f) * 0.5f * w;
    float y = (local.y / (z * tanHalf) + 1.f) * 0.5f * h;
    return {x, y, local.z};
}

}  // namespace mg
