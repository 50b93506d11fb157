/*
 * Turns the engine's scene events into one callback per request. A load or unload files its
 * callback under the scene name and starts the engine operation; when the engine reports that
 * name, Finish removes the entry and calls back. The maps and subscriptions live in one static
 * state, which ResetForNewEngine empties so that nothing carries over to another engine.
 */
#include "Core/SimpleSceneManager.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"

namespace {
struct State {
    // The presence of a key marks a request as pending, even when its callback is empty; this is
    // why checks use count() and not the callback.
    std::map<std::string, SimpleSceneManager::Callback> _loadedSceneCallbacks;
    std::map<std::string, SimpleSceneManager::Callback> _unloadedSceneCallbacks;
    std::map<std::string, std::shared_ptr<mg::AsyncOperation>> _sceneProgrees;
    mg::Subscription loaded;
    mg::Subscription unloaded;
    bool subscribed = false;
};
State& SceneState() {
    static State s;
    return s;
}

// A pending request under this name is done: forget it, then call back (the callback may
// start the next request for the same name).
void Finish(std::map<std::string, SimpleSceneManager::Callback>& pending, const std::string& name) {
    auto it = pending.find(name);
    if (it == pending.end()) return;
    // Taken out before the erase, which destroys the map's own copy.
    SimpleSceneManager::Callback cb = std::move(it->second);
    pending.erase(it);
    SceneState()._sceneProgrees.erase(name);
    if (cb) cb();
}
}  // namespace

void SimpleSceneManager::ResetForNewEngine() {
    auto& s = SceneState();
    s._loadedSceneCallbacks.clear();
    s._unloadedSceneCallbacks.clear();
    s._sceneProgrees.clear();
    s.loaded = mg::Subscription();
    s.unloaded = mg::Subscription();
    // Makes the next request subscribe to the new engine's events.
    s.subscribed = false;
}

void SimpleSceneManager::EnsureSubscribed() {
    auto& s = SceneState();
    if (s.subscribed) return;
    mg::Engine* e = mg::Engine::Current();
    // Without an engine the flag stays false, so a later request tries again.
    if (!e) return;
    s.subscribed = true;
    s.loaded = e->scenes().sceneLoaded.Subscribe([](mg::Scene& scene, mg::LoadSceneMode) {
        // Events for scenes nobody requested here find no entry and are ignored by Finish.
        Finish(SceneState()._loadedSceneCallbacks, scene.name());
    });
    s.unloaded = e->scenes().sceneUnloaded.Subscribe(
        [](mg::Scene& scene) { Finish(SceneState()._unloadedSceneCallbacks, scene.name()); });
}

void SimpleSceneManager::LoadAdditively(const std::string& name, Callback callback) {
    EnsureSubscribed();
    mg::Log::Info("Loading " + name);
    auto& s = SceneState();
    // The first request's callback stays; the one passed now is dropped without being called.
    if (s._loadedSceneCallbacks.count(name)) return;
    mg::Engine* e = mg::Engine::Current();
    if (!e) return;
    if (e->scenes().GetSceneByName(name)) {
        mg::Log::Warning("Scene " + name + " is already loaded; not loading it again");
        return;
    }
    // Filed before the engine is asked, so the name already counts as pending when the load
    // starts.
    s._loadedSceneCallbacks[name] = std::move(callback);
    s._sceneProgrees[name] = e->scenes().LoadSceneAsync(name, mg::LoadSceneMode::Additive);
}

void SimpleSceneManager::Unload(const std::string& name, Callback callback) {
    EnsureSubscribed();
    mg::Log::Info("UnLoading " + name);
    auto& s = SceneState();
    if (s._unloadedSceneCallbacks.count(name)) {
        mg::Log::Error("Scene " + name + " is already being unloaded");
        return;
    }
    mg::Engine* e = mg::Engine::Current();
    if (!e) return;
    s._unloadedSceneCallbacks[name] = std::move(callback);
    // Takes the entry back when the engine does not start the unload; left behind, it would make
    // each later unload of this name fail as already pending. The callback is not called.
    if (!e->scenes().UnloadSceneAsync(name)) s._unloadedSceneCallbacks.erase(name);
}

float SimpleSceneManager::GetLoadingProgress(const std::string& name) {
    auto op = GetLoadingAsyncOperation(name);
    // Gives 0 for an unknown name and also for a finished load, whose operation Finish has
    // dropped; use IsLoadPending to see whether a load is under way.
    return op ? op->progress() : 0.f;
}

std::shared_ptr<mg::AsyncOperation> SimpleSceneManager::GetLoadingAsyncOperation(const std::string& name) {
    auto& s = SceneState();
    auto it = s._sceneProgrees.find(name);
    return it == s._sceneProgrees.end() ? nullptr : it->second;
}

bool SimpleSceneManager::IsLoadPending(const std::string& name) {
    return SceneState()._loadedSceneCallbacks.count(name) != 0;
}
