#pragma once

#include <memory>
#include <string>

#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"
#include "Platform/SceneData/EnumTraits.h"

namespace mg {

class Mesh;

/// Which shape a mesh filter holds.
enum class PrimitiveType { Box, Plane, Cylinder, Capsule, Sphere, Mesh };

/// The shape a MeshRenderer on the same object draws: a basic primitive sized in metres (before
/// the object's scale), or a mesh file for level geometry.
class MeshFilter : public Component {
    MG_COMPONENT(MeshFilter)
public:
    PrimitiveType primitive = PrimitiveType::Box;
    /// Box: the size on each axis; Plane: x and z across.
    Vector3 size{1.f};
    /// Cylinder, capsule and sphere. [Limits: > 0]
    float radius = 0.5f;
    /// Cylinder and capsule, caps included. [Limits: > 0]
    float height = 2.f;
    /// Around the round shapes. [Limits: 3..128]
    int segments = 24;
    /// A mesh file under content/ ("meshes/Room.json"); used when `primitive` is Mesh.
    std::string mesh;

    void Visit(FieldVisitor& v) override;

    /// The triangles, built or read on first use and rebuilt after a change of the fields above
    /// made through SetDirty. Null when the mesh file cannot be read (logged once).
    std::shared_ptr<const Mesh> sharedMesh();
    /// Drops the built shape so the next sharedMesh() call follows the fields.
    void SetDirty() { _built.reset(); }
    /// Replaces the shape with one made in code.
    void SetMesh(std::shared_ptr<const Mesh> mesh);

private:
    std::shared_ptr<const Mesh> Build(std::string& error);

    std::shared_ptr<const Mesh> _built;
    bool _failed = false;
};

}  // namespace mg

MG_ENUM_NAMES(mg::PrimitiveType, {"Box", mg::PrimitiveType::Box}, {"Plane", mg::PrimitiveType::Plane},
              {"Cylinder", mg::PrimitiveType::Cylinder}, {"Capsule", mg::PrimitiveType::Capsule},
              {"Sphere", mg::PrimitiveType::Sphere}, {"Mesh", mg::PrimitiveType::Mesh});
