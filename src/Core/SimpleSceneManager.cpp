#include "Core/SimpleSceneManager.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"

namespace {
struct State {
    std::map<std::string, SimpleSceneManager::Callback> _loadedSceneCallbacks;
    std::map<std::string, SimpleSceneManager::Callback> _unloadedSceneCallbacks;
    std::map<std::string, std::shared_ptr<mg::AsyncOperation>> _sceneProgrees;
    mg::Subscription loaded;
    mg::Subscription unloaded;
    bool subscribed = false;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void SimpleSceneManager::ResetForNewEngine() {
    auto& s = S();
    s._loadedSceneCallbacks.clear();
    s._unloadedSceneCallbacks.clear();
    s._sceneProgrees.clear();
    s.loaded = mg::Subscription();
    s.unloaded = mg::Subscription();
    s.subscribed = false;
}

void SimpleSceneManager::EnsureSubscribed() {
    auto& s = S();
    if (s.subscribed) return;
    mg::Engine* e = mg::Engine::Current();
    if (!e) return;
    s.subscribed = true;
    s.loaded = e->scenes().sceneLoaded.Subscribe([](mg::Scene& scene, mg::LoadSceneMode) {
        auto& st = S();
        auto it = st._loadedSceneCallbacks.find(scene.name());
        if (it == st._loadedSceneCallbacks.end()) return;
        Callback cb = std::move(it->second);
        st._loadedSceneCallbacks.erase(it);
        st._sceneProgrees.erase(scene.name());
        if (cb) cb();
    });
    s.unloaded = e->scenes().sceneUnloaded.Subscribe([](mg::Scene& scene) {
        auto& st = S();
        auto it = st._unloadedSceneCallbacks.find(scene.name());
        if (it == st._unloadedSceneCallbacks.end()) return;
        Callback cb = std::move(it->second);
        st._unloadedSceneCallbacks.erase(it);
        st._sceneProgrees.erase(scene.name());
        if (cb) cb();
    });
}

void SimpleSceneManager::LoadAdditively(const std::string& name, Callback callback) {
    EnsureSubscribed();
    mg::Log::Info("Loading " + name);
    auto& s = S();
    if (s._loadedSceneCallbacks.count(name)) return;
    mg::Engine* e = mg::Engine::Current();
    if (!e) return;
    if (e->scenes().GetSceneByName(name)) {
        mg::Log::Warning("Scene " + name + " is already loaded; not loading it again");
        return;
    }
    s._loadedSceneCallbacks[name] = std::move(callback);
    s._sceneProgrees[name] = e->scenes().LoadSceneAsync(name, mg::LoadSceneMode::Additive);
}

void SimpleSceneManager::Unload(const std::string& name, Callback callback) {
    EnsureSubscribed();
    mg::Log::Info("UnLoading " + name);
    auto& s = S();
    if (s._unloadedSceneCallbacks.count(name)) {
        mg::Log::Error("Scene " + name + " is already being unloaded");
        return;
    }
    mg::Engine* e = mg::Engine::Current();
    if (!e) return;
    s._unloadedSceneCallbacks[name] = std::move(callback);
    if (!e->scenes().UnloadSceneAsync(name)) s._unloadedSceneCallbacks.erase(name);
}

float SimpleSceneManager::GetLoadingProgress(const std::string& name) {
    auto op = GetLoadingAsyncOperation(name);
    return op ? op->progress() : 0.f;
}

std::shared_ptr<mg::AsyncOperation> SimpleSceneManager::GetLoadingAsyncOperation(const std::string& name) {
    auto& s = S();
    auto it = s._sceneProgrees.find(name);
    return it == s._sceneProgrees.end() ? nullptr : it->second;
}

bool SimpleSceneManager::IsLoadPending(const std::string& name) { return S()._loadedSceneCallbacks.count(name) != 0; }
