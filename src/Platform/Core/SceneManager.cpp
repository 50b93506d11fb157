/*
 * Queues scene loads and unloads and carries them out when ProcessOperations runs. StepLoad builds
 * a scene apart from the loaded ones, and Activate then moves it into the list, wakes it through
 * the engine and raises the event. Unload goes the other way: objects are destroyed first, then
 * the scene leaves the list, then listeners hear of it. The persistent scene is kept outside the
 * list, so lookups by name or index don't find it.
 */
#include "Platform/Core/SceneManager.h"

#include <algorithm>

#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"

namespace mg {

SceneManager::SceneManager() : _persistent(std::make_unique<Scene>("DontDestroyOnLoad", 0)) {
    _persistent->_activated = true;
}

SceneManager::~SceneManager() = default;

bool SceneManager::SetActiveScene(Scene* scene) {
    // Activate must set _activated before calling this, or the new scene would be refused here.
    if (!scene || !scene->_activated || scene == _persistent.get()) return false;
    if (scene == _active) return true;
    Scene* previous = _active;
    _active = scene;
    activeSceneChanged.Invoke(previous, scene);
    return true;
}

Scene* SceneManager::GetSceneByName(const std::string& name) const {
    for (auto& s : _scenes)
        if (s->name() == name) return s.get();
    return nullptr;
}

Scene* SceneManager::GetSceneAt(int index) const {
    if (index < 0 || index >= sceneCount()) return nullptr;
    return _scenes[static_cast<std::size_t>(index)].get();
}

std::vector<std::string> SceneManager::LoadedSceneNames() const {
    std::vector<std::string> names;
    for (auto& s : _scenes)
        names.push_back(s->name());
    return names;
}

void SceneManager::LoadScene(const std::string& name) {
    auto op = std::make_unique<Operation>();
    op->kind = Operation::Kind::LoadSingle;
    op->name = name;
    op->op = std::make_shared<AsyncOperation>();
    _ops.push_back(std::move(op));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto op = std::make_unique<Operation>();
    op->kind = mode == LoadSceneMode::Single ? Operation::Kind::LoadSingle : Operation::Kind::LoadAdditive;
    op->name = name;
    op->op = std::make_shared<AsyncOperation>();
    auto result = op->op;
    _ops.push_back(std::move(op));
    return result;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    // Checked at request time, so a scene whose load is still queued counts as not loaded.
    if (!GetSceneByName(name)) {
        Log::Error("Cannot unload scene '" + name + "': it is not loaded");
        return nullptr;
    }
    auto op = std::make_unique<Operation>();
    op->kind = Operation::Kind::Unload;
    op->name = name;
    op->op = std::make_shared<AsyncOperation>();
    auto result = op->op;
    _ops.push_back(std::move(op));
    return result;
}

Scene* SceneManager::LoadSceneImmediate(const std::string& name) {
    Operation op;
    op.kind = Operation::Kind::LoadSingle;
    op.name = name;
    op.op = std::make_shared<AsyncOperation>();
    while (!StepLoad(op)) {
    }
    // StepLoad returns true on failure too, but completes the operation only on success, so isDone
    // tells the two apart.
    return op.op->isDone() ? GetSceneByName(name) : nullptr;
}

bool SceneManager::StepLoad(Operation& op) {
    Engine* engine = Engine::Current();
    if (!op.started) {
        op.started = true;
        std::string error;
        if (!_source) error = "no scene source is set";
        if (error.empty()) op.pending = _source->Begin(op.name, error);
        if (!op.pending) {
            std::string message = "Cannot load scene '" + op.name + "': " + error;
            Log::Error(message);
            if (engine) engine->Fail(message);
            return true;
        }
        // Handles count up from 1, as 0 belongs to the persistent scene.
        op.scene = std::make_unique<Scene>(op.name, _nextHandle++);
    }
    std::string error;
    float progress = op.pending->Step(*op.scene, error);
    if (progress < 0.f) {
        Log::Error(error);
        if (engine) engine->Fail(error);
        // Clears the objects of the half-built scene. The loaded scenes are untouched, because
        // they are unloaded only after a build has reached 1.
        if (engine) engine->DestroySceneObjects(*op.scene);
        return true;
    }
    // Building fills the first nine tenths: a step result of 0.5 is reported as 0.45, and a
    // finished build as 0.9 until Complete is called after activation.
    op.op->SetProgress(progress * 0.9f);
    if (progress < 1.f) return false;

    if (op.kind == Operation::Kind::LoadSingle) {
        UnloadAll(false);
    }
    Activate(std::move(op.scene),
             op.kind == Operation::Kind::LoadSingle ? LoadSceneMode::Single : LoadSceneMode::Additive);
    op.op->Complete();
    return true;
}

void SceneManager::Activate(std::unique_ptr<Scene> scenePtr, LoadSceneMode mode) {
    Scene& scene = *scenePtr;
    _scenes.push_back(std::move(scenePtr));
    scene._activated = true;
    // An additive scene becomes active only when there is no active scene. This comes before the
    // engine wakes the objects, so they already see the right active scene.
    if (mode == LoadSceneMode::Single || !_active) SetActiveScene(&scene);
    if (auto* engine = Engine::Current()) engine->ActivateScene(scene);
    sceneLoaded.Invoke(scene, mode);
}

void SceneManager::Unload(Scene& scene) {
    auto it = std::find_if(_scenes.begin(), _scenes.end(), [&](auto& s) { return s.get() == &scene; });
    if (it == _scenes.end()) return;
    if (auto* engine = Engine::Current()) engine->DestroySceneObjects(scene);
    // Keeps the scene alive after it leaves the list, so that sceneUnloaded listeners can still
    // read it; it is freed on return.
    std::unique_ptr<Scene> owned = std::move(*it);
    _scenes.erase(it);
    if (_active == owned.get()) {
        // Cleared first, so activeSceneChanged reports null as the previous scene, not the one
        // going away. If no scene is left, the event isn't raised.
        _active = nullptr;
        if (!_scenes.empty()) SetActiveScene(_scenes.front().get());
    }
    sceneUnloaded.Invoke(*owned);
}

void SceneManager::UnloadAll(bool includePersistent) {
    // Takes the front afresh each time, because Unload erases from the list and its listeners may
    // change it too.
    while (!_scenes.empty())
        Unload(*_scenes.front());
    if (includePersistent) {
        if (auto* engine = Engine::Current()) engine->DestroySceneObjects(*_persistent);
    }
}

void SceneManager::ProcessOperations() {
    // Each pending operation advances one step a frame, in request order.
    std::size_t count = _ops.size();
    // The count is fixed beforehand, so requests queued by listeners during this pass wait for the
    // next call. Operations are held by pointer, so op stays valid even if such a request makes
    // the list grow.
    for (std::size_t i = 0; i < count && i < _ops.size(); ++i) {
        Operation& op = *_ops[i];
        bool finished = false;
        if (op.kind == Operation::Kind::Unload) {
            // The scene may have gone since the request, for example through an earlier single
            // load; the operation still completes.
            if (Scene* s = GetSceneByName(op.name)) Unload(*s);
            op.op->Complete();
            finished = true;
        } else if (op.kind == Operation::Kind::LoadSingle) {
            // A single load is stepped to its end within this call, while an additive one takes
            // one step per call.
            while (!StepLoad(op)) {
            }
            finished = true;
        } else {
            finished = StepLoad(op);
        }
        op.finished = finished;
    }
    std::erase_if(_ops, [](auto& op) { return op->finished; });
}

}  // namespace mg
