#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/Core/AsyncOperation.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/SceneSource.h"

namespace mg {

enum class LoadSceneMode { Single, Additive };

/// Loads and unloads scenes. Requests take effect at the end of the frame.
class SceneManager {
public:
    SceneManager();
    ~SceneManager();

    void SetSource(std::unique_ptr<SceneSource> source) { _source = std::move(source); }
    SceneSource* source() const { return _source.get(); }

    Scene* GetActiveScene() const { return _active; }
    bool SetActiveScene(Scene* scene);
    Scene* GetSceneByName(const std::string& name) const;
    int sceneCount() const { return static_cast<int>(_scenes.size()); }
    Scene* GetSceneAt(int index) const;
    std::vector<std::string> LoadedSceneNames() const;
    Scene& DontDestroyOnLoadScene() { return *_persistent; }

    /// Replaces every loaded scene with this one at the end of the frame.
    void LoadScene(const std::string& name);
    /// Builds the scene over the following frames. Additive keeps the active scene.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                   LoadSceneMode mode = LoadSceneMode::Additive);
    /// Null when no loaded scene has this name.
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    /// Loads a scene at once, outside the frame loop (host start-up, tests).
    Scene* LoadSceneImmediate(const std::string& name);

    Event<Scene&, LoadSceneMode> sceneLoaded;
    Event<Scene&> sceneUnloaded;
    Event<Scene*, Scene*> activeSceneChanged;

    // The engine runs these at the end of each frame.
    void ProcessOperations();
    void UnloadAll(bool includePersistent);
    bool HasPendingOperations() const { return !_ops.empty(); }

private:
    struct Operation {
        enum class Kind { LoadSingle, LoadAdditive, Unload } kind;
        std::string name;
        std::shared_ptr<AsyncOperation> op;
        std::unique_ptr<PendingSceneLoad> pending;
        std::unique_ptr<Scene> scene;
        bool started = false;
        bool finished = false;
    };

    bool StepLoad(Operation& op);  // true when finished
    void Unload(Scene& scene);
    void Activate(std::unique_ptr<Scene> scene, LoadSceneMode mode);

    std::unique_ptr<SceneSource> _source;
    std::vector<std::unique_ptr<Scene>> _scenes;
    std::unique_ptr<Scene> _persistent;
    Scene* _active = nullptr;
    std::vector<std::unique_ptr<Operation>> _ops;
    int _nextHandle = 1;
};

}  // namespace mg
