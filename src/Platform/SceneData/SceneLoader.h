#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "Platform/Core/SceneSource.h"
#include "Platform/SceneData/FieldVisitor.h"

namespace mg {

class Scene;
class GameObject;

/// Reads scenes from content/scenes/<name>.json and template objects from
/// content/templates/<name>.json through the component registry.
class SceneLoader : public SceneSource {
public:
    explicit SceneLoader(std::filesystem::path contentRoot);

    bool Exists(const std::string& name) const override;
    std::unique_ptr<PendingSceneLoad> Begin(const std::string& name, std::string& error) override;

    /// A load of an in-memory document, stepped like a file load.
    static std::unique_ptr<PendingSceneLoad> BeginFromJson(Json document, const std::string& fileLabel);
    /// Builds a scene from a JSON document at once (tests, benchmarks).
    /// Returns false and fills `error` on a content error.
    static bool BuildFromJson(const Json& document, const std::string& fileLabel, Scene& scene,
                              std::string& error);

    /// Copies a template object into `scene` (woken like any new object). Null on error.
    GameObject* Instantiate(const std::string& templateName, Scene& scene, std::string& error) const;

    /// Reads one field of a component (tools).
    static Json ReadField(Component& c, const std::string& field, bool& found);
    /// Writes one field of a component (tools); references resolve against loaded scenes.
    static bool WriteField(Component& c, const std::string& field, const Json& value, std::string& error);
    static Json ReadAllFields(Component& c);

    const std::filesystem::path& contentRoot() const { return _root; }
    std::filesystem::path ScenePath(const std::string& name) const;

private:
    std::filesystem::path _root;
};

}  // namespace mg
