/*
 * Resolves a component's shape fields to a mesh and holds on to the result. Visit loads the fields
 * and reports a bad mesh file early; sharedMesh calls Build on first use and remembers either the
 * mesh or the failure. Build goes through MeshLibrary, so filters with equal dimensions share one
 * mesh.
 */
#include "Platform/Rendering/MeshFilter.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "Platform/Core/Log.h"
#include "Platform/Rendering/Mesh.h"
#include "Platform/Rendering/MeshLibrary.h"
#include "Platform/Rendering/PrimitiveMesh.h"
#include "Platform/SceneData/FieldVisitor.h"

namespace mg {

void MeshFilter::Visit(FieldVisitor& v) {
    v("primitive", primitive);
    v("size", size);
    v("radius", radius);
    v("height", height);
    v("segments", segments);
    v("mesh", mesh);
    // Everything below applies to loading only: the old shape and any remembered failure no longer
    // match the new fields.
    if (!v.loading() || v.failed()) return;
    SetDirty();
    _failed = false;
    // A missing level mesh is a content error, reported while the scene loads.
    if (primitive == PrimitiveType::Mesh) {
        if (mesh.empty()) {
            v.Error("field 'mesh': a Mesh primitive needs a mesh file");
            return;
        }
        std::string error;
        // The mesh is not kept here, but the library caches it, so the later Build finds it
        // without reading the file again.
        if (!MeshLibrary::Load(mesh, error)) v.Error("field 'mesh': " + error);
    }
}

// A null mesh makes the next sharedMesh call build from the fields again.
void MeshFilter::SetMesh(std::shared_ptr<const Mesh> m) {
    _built = std::move(m);
    _failed = false;
}

std::shared_ptr<const Mesh> MeshFilter::sharedMesh() {
    if (_built || _failed) return _built;
    std::string error;
    _built = Build(error);
    if (!_built) {
        // Remembered so that a caller asking every frame does not retry and log every time.
        _failed = true;
        Log::Error("MeshFilter on '" + gameObject().name() + "': " + error);
    }
    return _built;
}

std::shared_ptr<const Mesh> MeshFilter::Build(std::string& error) {
    float r = std::max(radius, 1e-4f);
    float h = std::max(height, 1e-4f);
    int s = std::clamp(segments, 3, 128);
    // The key must hold every value that shapes the mesh, after clamping. A cylinder of radius
    // 0.5, height 2 and 24 segments gives "cylinder:0.500000:2.000000:24.000000".
    auto key = [&](const char* shape, std::initializer_list<float> values) {
        std::string k = shape;
        for (float x : values)
            k += ":" + std::to_string(x);
        return k;
    };
    switch (primitive) {
        case PrimitiveType::Box:
            return MeshLibrary::Shared(key("box", {size.x, size.y, size.z}),
                                       [&] { return PrimitiveMesh::Box(size); });
        case PrimitiveType::Plane:
            return MeshLibrary::Shared(key("plane", {size.x, size.z}), [&] {
                return PrimitiveMesh::Plane({size.x, size.z});
            });
        case PrimitiveType::Cylinder:
            return MeshLibrary::Shared(key("cylinder", {r, h, float(s)}),
                                       [&] { return PrimitiveMesh::Cylinder(r, h, s); });
        case PrimitiveType::Capsule:
            // The two caps alone take up 2 * r, so radius 0.5 with height 0.6 becomes height 1.
            // Done before the key is made, so both heights share a mesh.
            h = std::max(h, 2.f * r);
            return MeshLibrary::Shared(key("capsule", {r, h, float(s)}),
                                       [&] { return PrimitiveMesh::Capsule(r, h, s); });
        case PrimitiveType::Sphere:
            return MeshLibrary::Shared(key("sphere", {r, float(s)}),
                                       [&] { return PrimitiveMesh::Sphere(r, s); });
        case PrimitiveType::Mesh:
            if (mesh.empty()) {
                error = "a Mesh primitive needs a mesh file";
                return nullptr;
            }
            return MeshLibrary::Load(mesh, error);
    }
    error = "unknown primitive";
    return nullptr;
}

}  // namespace mg
