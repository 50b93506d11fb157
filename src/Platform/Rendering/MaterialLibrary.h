#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "Platform/Core/EngineSystem.h"
#include "Platform/SceneData/FieldVisitor.h"

namespace mg {

class Material;

/// Loads each material file once per run and hands out the shared instance.
class MaterialLibrary : public EngineSystem {
public:
    /// Reads files under `contentRoot` (the content folder when empty).
    explicit MaterialLibrary(std::filesystem::path contentRoot = {});

    static MaterialLibrary* Current();

    /// The material at a content path ("materials/Ghost.json"), loaded on first use; null with
    /// the reason in `error` when the file is missing or malformed.
    std::shared_ptr<Material> Load(const std::string& path, std::string& error);
    /// Adds a material from a document held in memory (tests, tools); replaces one of that path.
    std::shared_ptr<Material> Add(const std::string& path, const Json& document, std::string& error);
    /// Already loaded, or null.
    std::shared_ptr<Material> Find(const std::string& path) const;

private:
    std::filesystem::path _root;
    std::map<std::string, std::shared_ptr<Material>> _materials;
};

}  // namespace mg
