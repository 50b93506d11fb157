#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/Physics/Collider.h"
#include "Platform/Physics/TriangleMesh.h"

namespace mg {

/// Static level geometry: triangles listed in scene data, or a named primitive.
class MeshCollider : public Collider {
    MG_COMPONENT(MeshCollider)
public:
    void Visit(FieldVisitor& v) override;
    ColliderShape shape() const override;

    /// Replaces the triangles at run time (indices in threes into `vertices`).
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
    const std::shared_ptr<const TriangleMesh>& mesh() const { return _mesh; }

private:
    void Rebuild(std::string& error);

    std::vector<Vector3> _vertices;
    std::vector<int> _triangles;
    std::string _primitive;
    std::shared_ptr<const TriangleMesh> _mesh = std::make_shared<TriangleMesh>();
};

}  // namespace mg
