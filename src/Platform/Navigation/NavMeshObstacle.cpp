/*
 * Feeds a box obstacle to the navigation system and works out the volume it cuts. Enabling
 * registers it and disabling removes it; the system then asks for CurrentCarve when it sees the
 * pose change. The cut is the box's eight world corners reduced to a convex outline on XZ, between
 * their lowest and highest y.
 */
#include "Platform/Navigation/NavMeshObstacle.h"

#include <algorithm>

#include "Platform/Core/GameObject.h"
#include "Platform/Navigation/NavigationSystem.h"
#include "Platform/SceneData/FieldVisitor.h"

namespace mg {
namespace {

// Monotone chain on XZ; the corners of a box seen from above.
std::vector<Vector3> ConvexHullXZ(std::vector<Vector3> p) {
    std::sort(p.begin(), p.end(),
              [](const Vector3& a, const Vector3& b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
    auto cross = [](const Vector3& o, const Vector3& a, const Vector3& b) {
        return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
    };
    std::vector<Vector3> hull(p.size() * 2);
    std::size_t k = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        // Pops right turns, straight runs and repeated points. An upright box's eight corners fall
        // on four spots, so four remain.
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p[i]) <= 1e-9f)
            --k;
        hull[k++] = p[i];
    }
    for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], p[i - 1]) <= 1e-9f)
            --k;
        hull[k++] = p[i - 1];
    }
    // The upper pass ends on the starting point again, so the last entry is dropped.
    hull.resize(k > 1 ? k - 1 : k);
    return hull;
}

}  // namespace

void NavMeshObstacle::Visit(FieldVisitor& v) {
    v("center", _center);
    v("size", _size);
    v("carving", _carving);
    v("carveOnlyStationary", _carveOnlyStationary);
    v("carvingMoveThreshold", _carvingMoveThreshold);
    v("carvingTimeToStationary", _carvingTimeToStationary);
    if (v.loading()) _size = glm::abs(_size);
}

void NavMeshObstacle::OnEnable() {
    if (auto* system = NavigationSystem::Current())
        system->AddObstacle(*this);
    else
        NavigationSystem::ReportMissing();
}

void NavMeshObstacle::OnDisable() {
    if (auto* system = NavigationSystem::Current()) system->RemoveObstacle(*this);
}

void NavMeshObstacle::SetCarving(bool carving) {
    if (_carving == carving) return;
    _carving = carving;
    if (!isActiveAndEnabled()) return;
    if (auto* system = NavigationSystem::Current()) {
        // Removing marks the old cut's tiles for rebuilding, and adding makes a fresh record that
        // the system examines anew.
        system->RemoveObstacle(*this);
        system->AddObstacle(*this);
    }
}

NavMeshCarve NavMeshObstacle::CurrentCarve() const {
    Matrix4 m = transform().localToWorldMatrix();
    std::vector<Vector3> corners;
    NavMeshCarve carve;
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the signs: 5 (binary 101) is +x, -y, +z.
        Vector3 local((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
        Vector3 w(m * Vector4(_center + local * _size, 1.f));
        corners.push_back(w);
        if (i == 0)
            carve.bounds = {w, Vector3(0.f)};
        else
            carve.bounds.Encapsulate(w);
    }
    carve.minY = carve.bounds.min().y;
    carve.maxY = carve.bounds.max().y;
    carve.footprint = ConvexHullXZ(std::move(corners));
    return carve;
}

}  // namespace mg
