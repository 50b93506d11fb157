/*
 * Builds triangle meshes from vertex and index lists, computes their bounds once at construction,
 * and supplies three built-in shapes by name. The constructor does not check indices, so data from
 * elsewhere should go through Validate first.
 */
#include "Platform/Physics/TriangleMesh.h"

namespace mg {

TriangleMesh::TriangleMesh(std::vector<Vector3> vertices, std::vector<int> indices)
    : _vertices(std::move(vertices)), _indices(std::move(indices)) {
    // Without vertices there is no first one to start from, and the bounds keep their default.
    if (_vertices.empty()) return;
    Vector3 lo = _vertices[0], hi = _vertices[0];
    for (const Vector3& v : _vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    _bounds = Bounds::FromMinMax(lo, hi);
}

bool TriangleMesh::Validate(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                            std::string& error) {
    if (indices.size() % 3 != 0) {
        error = "triangle indices must come in threes, got " + std::to_string(indices.size());
        return false;
    }
    // With 4 vertices the valid indices are 0 to 3; the first one outside is named in the error.
    for (int i : indices) {
        if (i < 0 || i >= static_cast<int>(vertices.size())) {
            error = "triangle index " + std::to_string(i) + " is outside the " +
                    std::to_string(vertices.size()) + " vertices";
            return false;
        }
    }
    return true;
}

std::shared_ptr<const TriangleMesh> TriangleMesh::Primitive(const std::string& name) {
    if (name == "Cube") {
        std::vector<Vector3> v;
        // Bits 0, 1 and 2 of i choose the sign of x, y and z, so corner 5 is (0.5, -0.5, 0.5).
        for (int i = 0; i < 8; ++i)
            v.emplace_back((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
        // Two triangles per face, wound so that (second - first) x (third - first) points out of
        // the cube.
        std::vector<int> t = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                              2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
        return std::make_shared<TriangleMesh>(std::move(v), std::move(t));
    }
    if (name == "Plane") {
        std::vector<Vector3> v = {{-5.f, 0.f, -5.f}, {5.f, 0.f, -5.f}, {-5.f, 0.f, 5.f}, {5.f, 0.f, 5.f}};
        return std::make_shared<TriangleMesh>(std::move(v), std::vector<int>{0, 2, 1, 1, 2, 3});
    }
    if (name == "Quad") {
        std::vector<Vector3> v = {
            {-0.5f, -0.5f, 0.f}, {0.5f, -0.5f, 0.f}, {-0.5f, 0.5f, 0.f}, {0.5f, 0.5f, 0.f}};
        return std::make_shared<TriangleMesh>(std::move(v), std::vector<int>{0, 2, 1, 1, 2, 3});
    }
    return nullptr;
}

}  // namespace mg
