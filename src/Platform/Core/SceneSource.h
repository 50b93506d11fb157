#pragma once

#include <memory>
#include <string>

namespace mg {

class Scene;

/// A scene being built from its data, a step per frame.
class PendingSceneLoad {
public:
    virtual ~PendingSceneLoad() = default;
    /// Builds the next part of `scene`; returns progress 0..1, where 1 means ready to wake.
    /// On a content error returns a negative value and fills `error`.
    virtual float Step(Scene& scene, std::string& error) = 0;
};

/// Where scenes come from (the scene data loader).
class SceneSource {
public:
    virtual ~SceneSource() = default;
    virtual bool Exists(const std::string& name) const = 0;
    virtual std::unique_ptr<PendingSceneLoad> Begin(const std::string& name, std::string& error) = 0;
};

}  // namespace mg
