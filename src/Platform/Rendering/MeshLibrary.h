#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "Platform/SceneData/FieldVisitor.h"

namespace mg {

class Mesh;

/// Reads each mesh file under content/ once per process and shares it; the files never change
/// while the game runs, so every engine (and every test) may reuse them.
class MeshLibrary {
public:
    /// The mesh at a content path ("meshes/Stairs.json"), read on first use under `root` (the
    /// content folder when empty); null with the reason in `error`.
    static std::shared_ptr<const Mesh> Load(const std::string& path, std::string& error,
                                            const std::filesystem::path& root = {});
    /// Puts a mesh under a path without a file (tests, tools); replaces one of that path.
    static std::shared_ptr<const Mesh> Add(const std::string& path, const Json& document, std::string& error);
    /// A generated shape shared by everything asking with the same key while any of them holds it
    /// (a hundred crates of one size are one mesh on the graphics card).
    static std::shared_ptr<const Mesh> Shared(const std::string& key,
                                              const std::function<std::shared_ptr<const Mesh>()>& make);

private:
    struct Cache {
        std::mutex lock;
        std::map<std::string, std::shared_ptr<const Mesh>> meshes;
        std::map<std::string, std::weak_ptr<const Mesh>> shapes;
    };
    static Cache& C();
};

}  // namespace mg
