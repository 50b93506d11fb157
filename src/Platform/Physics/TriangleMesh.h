#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/Core/Math.h"
#include "Platform/Physics/Bounds.h"

namespace mg {

/// A static triangle soup in a collider's local space.
class TriangleMesh {
public:
    TriangleMesh() = default;
    TriangleMesh(std::vector<Vector3> vertices, std::vector<int> indices);

    /// "Cube" (unit cube about the origin), "Plane" (10 x 10 on XZ, facing up) or "Quad" (1 x 1 on XY).
    /// Null for an unknown name.
    static std::shared_ptr<const TriangleMesh> Primitive(const std::string& name);
    /// Checks that indices come in threes and point at existing vertices.
    static bool Validate(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                         std::string& error);

    const std::vector<Vector3>& vertices() const { return _vertices; }
    const std::vector<int>& indices() const { return _indices; }
    int triangleCount() const { return static_cast<int>(_indices.size() / 3); }
    bool empty() const { return _indices.empty(); }
    /// Local-space box around the vertices.
    const Bounds& localBounds() const { return _bounds; }

private:
    std::vector<Vector3> _vertices;
    std::vector<int> _indices;
    Bounds _bounds;
};

}  // namespace mg
