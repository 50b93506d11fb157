/*
 * Caches parsed materials by path in `_materials`, so that callers naming the same path share one
 * instance. Load looks there first, then reads and parses the file and passes the document to Add,
 * which stores the result.
 */
#include "Platform/Rendering/MaterialLibrary.h"

#include <nlohmann/json.hpp>

#include "Platform/Core/Engine.h"
#include "Platform/Files/Files.h"
#include "Platform/Rendering/Material.h"

namespace mg {

MaterialLibrary::MaterialLibrary(std::filesystem::path contentRoot) : _root(std::move(contentRoot)) {}

MaterialLibrary* MaterialLibrary::Current() {
    return Engine::Current() ? Engine::Current()->GetSystem<MaterialLibrary>() : nullptr;
}

std::shared_ptr<Material> MaterialLibrary::Find(const std::string& path) const {
    auto it = _materials.find(path);
    return it == _materials.end() ? nullptr : it->second;
}

// A document that gives no material leaves the entry already under that path in place. After a
// replacement, holders of the old pointer keep the old material.
std::shared_ptr<Material> MaterialLibrary::Add(const std::string& path, const Json& document,
                                               std::string& error) {
    auto m = Material::FromJson(path, document, error);
    if (m) _materials[path] = m;
    return m;
}

std::shared_ptr<Material> MaterialLibrary::Load(const std::string& path, std::string& error) {
    if (auto m = Find(path)) return m;
    std::filesystem::path file = (_root.empty() ? Files::ContentPath() : _root) / path;
    std::string readError;
    auto text = Files::ReadFile(file, &readError);
    if (!text) {
        error = "material '" + path + "': " + readError;
        return nullptr;
    }
    // With exceptions turned off, bad JSON comes back as a discarded value, which is tested next.
    Json doc = Json::parse(*text, nullptr, false);
    if (doc.is_discarded()) {
        error = "material '" + path + "': not valid JSON";
        return nullptr;
    }
    return Add(path, doc, error);
}

}  // namespace mg
