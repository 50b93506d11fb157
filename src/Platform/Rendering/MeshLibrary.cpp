/*
 * Holds two process-wide caches behind one mutex: meshes by path, kept until exit, and generated
 * shapes by key, kept only while someone uses them. Load fills the first through Add, and Shared
 * fills the second.
 */
#include "Platform/Rendering/MeshLibrary.h"

#include <nlohmann/json.hpp>

#include "Platform/Files/Files.h"
#include "Platform/Rendering/Mesh.h"

namespace mg {

// A function-local static is built on first use, and safely so when several threads arrive
// together.
MeshLibrary::Cache& MeshLibrary::C() {
    static Cache cache;
    return cache;
}

std::shared_ptr<const Mesh> MeshLibrary::Add(const std::string& path, const Json& document,
                                             std::string& error) {
    std::string why;
    auto mesh = Mesh::FromJson(document, why);
    if (!mesh) {
        error = "mesh '" + path + "': " + why;
        return nullptr;
    }
    std::lock_guard guard(C().lock);
    C().meshes[path] = mesh;
    return mesh;
}

// `make` runs with the lock held, so two threads cannot build the same shape twice. It must not
// call back into MeshLibrary, as the mutex is not recursive.
std::shared_ptr<const Mesh> MeshLibrary::Shared(const std::string& key,
                                                const std::function<std::shared_ptr<const Mesh>()>& make) {
    std::lock_guard guard(C().lock);
    auto& slot = C().shapes[key];
    if (auto mesh = slot.lock()) return mesh;
    auto mesh = make();
    slot = mesh;
    return mesh;
}

std::shared_ptr<const Mesh> MeshLibrary::Load(const std::string& path, std::string& error,
                                              const std::filesystem::path& root) {
    {
        // Released before the file is read, since Add takes the same lock.
        std::lock_guard guard(C().lock);
        auto it = C().meshes.find(path);
        if (it != C().meshes.end()) return it->second;
    }
    std::string readError;
    auto text = Files::ReadFile((root.empty() ? Files::ContentPath() : root) / path, &readError);
    if (!text) {
        error = "mesh '" + path + "': " + readError;
        return nullptr;
    }
    Json doc = Json::parse(*text, nullptr, false);
    if (doc.is_discarded()) {
        error = "mesh '" + path + "': not valid JSON";
        return nullptr;
    }
    return Add(path, doc, error);
}

}  // namespace mg
