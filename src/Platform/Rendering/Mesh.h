#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Core/Math.h"
#include "Platform/Physics/Bounds.h"
#include "Platform/SceneData/FieldVisitor.h"

namespace mg {

/// Triangles in an object's local space, ready for the renderer. Front faces are those where
/// cross(b - a, c - a) points out of the surface.
class Mesh {
public:
    Mesh() = default;
    /// Normals are computed (smooth, area weighted) when `normals` is empty; uvs default to 0.
    Mesh(std::vector<Vector3> positions, std::vector<Vector3> normals, std::vector<Vector2> uvs,
         std::vector<std::uint32_t> indices);

    const std::vector<Vector3>& positions() const { return _positions; }
    const std::vector<Vector3>& normals() const { return _normals; }
    const std::vector<Vector2>& uvs() const { return _uvs; }
    const std::vector<std::uint32_t>& indices() const { return _indices; }
    int vertexCount() const { return static_cast<int>(_positions.size()); }
    int triangleCount() const { return static_cast<int>(_indices.size() / 3); }
    bool empty() const { return _indices.empty(); }
    /// Local-space box around the vertices.
    const Bounds& localBounds() const { return _bounds; }

    /// Reads {"positions": [x,y,z,...], "normals": [...], "uvs": [u,v,...], "indices": [...]};
    /// normals and uvs may be left out. Null with the reason in `error` for anything malformed.
    static std::shared_ptr<const Mesh> FromJson(const Json& document, std::string& error);

private:
    void ComputeNormals();

    std::vector<Vector3> _positions;
    std::vector<Vector3> _normals;
    std::vector<Vector2> _uvs;
    std::vector<std::uint32_t> _indices;
    Bounds _bounds;
};

}  // namespace mg
