/*
 * Keeps a collider's triangles as plain lists or a primitive's name, and builds from them the
 * shared mesh that shape() hands out. Loading goes through Rebuild and run-time changes through
 * SetMesh; both validate first, so bad input leaves the previous mesh in place.
 */
#include "Platform/Physics/MeshCollider.h"

#include "Platform/Core/Log.h"
#include "Platform/SceneData/FieldVisitor.h"

namespace mg {

void MeshCollider::Visit(FieldVisitor& v) {
    Collider::Visit(v);
    v("vertices", _vertices);
    v("triangles", _triangles);
    v("primitive", _primitive);
    // Only loading rebuilds, since saving changes nothing, and a failed read may have left the
    // lists incomplete.
    if (v.loading() && !v.failed()) {
        std::string error;
        Rebuild(error);
        if (!error.empty()) v.Error(error);
    }
}

ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    s.mesh = _mesh;
    return s;
}

void MeshCollider::Rebuild(std::string& error) {
    if (!_primitive.empty()) {
        if (!_vertices.empty() || !_triangles.empty()) {
            error = "give either a primitive or vertices and triangles, not both";
            return;
        }
        auto primitive = TriangleMesh::Primitive(_primitive);
        if (!primitive) {
            error = "unknown primitive '" + _primitive + "' (Cube, Plane or Quad)";
            return;
        }
        _mesh = std::move(primitive);
        return;
    }
    if (!TriangleMesh::Validate(_vertices, _triangles, error)) return;
    _mesh = std::make_shared<TriangleMesh>(_vertices, _triangles);
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    std::string error;
    // Checked before any member changes, so a rejected call alters nothing.
    if (!TriangleMesh::Validate(vertices, triangles, error)) {
        Log::Error("MeshCollider on '" + gameObject().name() + "': " + error);
        return;
    }
    // Rebuild refuses a primitive together with lists, so a name left here would make the saved
    // data fail to load.
    _primitive.clear();
    _vertices = std::move(vertices);
    _triangles = std::move(triangles);
    _mesh = std::make_shared<TriangleMesh>(_vertices, _triangles);
    ShapeChanged();
}

}  // namespace mg
