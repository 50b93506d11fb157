/*
 * Looks a name up among the in-memory documents first, then in the optional file loader, so memory
 * wins.
 */
#include "Platform/SceneData/MemorySceneSource.h"

namespace mg {

bool MemorySceneSource::Exists(const std::string& name) const {
    return _documents.count(name) || (_files && _files->Exists(name));
}

std::unique_ptr<PendingSceneLoad> MemorySceneSource::Begin(const std::string& name, std::string& error) {
    auto it = _documents.find(name);
    // BeginFromJson takes its document by value, so the stored one stays intact for further loads.
    if (it != _documents.end()) return SceneLoader::BeginFromJson(it->second, "(memory)/" + name + ".json");
    if (_files) return _files->Begin(name, error);
    error = "no scene named '" + name + "'";
    return nullptr;
}

}  // namespace mg
