#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/EngineSystem.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/SceneManager.h"

namespace mg {

/// Owns the scenes and runs the frame. One engine exists at a time.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();
    /// Game code with static state registers a reset here; each new engine runs them,
    /// so that a run (or a test) starts from a clean slate.
    static void RegisterStaticReset(std::function<void()> reset);

    SceneManager& scenes() { return *_scenes; }

    GameObject* CreateGameObject(std::string name, Scene* scene = nullptr);
    /// Destroys a game object (with its children) or a component at the end of the frame.
    void Destroy(Object* object);
    void DontDestroyOnLoad(GameObject* object);

    template <class T>
    T* FindFirst(bool includeInactive = false) const {
        for (Component* c : _components) {
            if (!c || !Findable(*c, includeInactive)) continue;
            if (auto* t = dynamic_cast<T*>(c)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : _components) {
            if (!c || !Findable(*c, includeInactive)) continue;
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        }
        return out;
    }
    template <class T>
    int Count(bool includeInactive = false) const {
        int n = 0;
        for (Component* c : _components)
            if (c && Findable(*c, includeInactive) && dynamic_cast<T*>(c)) ++n;
        return n;
    }
    Component* FindFirstByTypeName(std::string_view typeName, bool includeInactive = false) const;
    const std::vector<Component*>& components() const { return _components; }

    template <class T>
    T* AddSystem(std::unique_ptr<T> system) {
        T* raw = system.get();
        const std::size_t slot = SystemSlot<T>();
        if (_systemsBySlot.size() <= slot) _systemsBySlot.resize(slot + 1, nullptr);
        _systemsBySlot[slot] = raw;
        _systems.push_back(std::move(system));
        return raw;
    }
    template <class T>
    T* GetSystem() const {
        const std::size_t slot = SystemSlot<T>();
        return slot < _systemsBySlot.size() ? static_cast<T*>(_systemsBySlot[slot]) : nullptr;
    }

    /// Runs one frame of `unscaledDelta` seconds.
    void Frame(float unscaledDelta);
    /// True while Frame runs (anything fed now comes from the game itself, not from a host).
    bool inFrame() const { return _inFrame; }
    /// Calls OnApplicationQuit and destroys every scene.
    void Shutdown();

    /// A fatal content or start-up error: hosts stop with this message.
    void Fail(const std::string& message);
    bool failed() const { return !_failure.empty(); }
    const std::string& failure() const { return _failure; }
    void RequestQuit() { _quitRequested = true; }
    bool quitRequested() const { return _quitRequested; }

    // Lifecycle plumbing for GameObject, Component and SceneManager.
    void OnComponentAttached(Component& c);
    void OnRoutineStarted(Component& c);
    void ApplyLifecycle(GameObject& object);
    void ApplyLifecycle(Component& c);
    void ActivateScene(Scene& scene);
    void DestroySceneObjects(Scene& scene);
    void MoveToScene(GameObject& root, Scene& target);
    void ForEachSystem(const std::function<void(EngineSystem&)>& f);

private:
    bool Findable(const Component& c, bool includeInactive) const;
    void RunStarts();
    static void InsertInAttachOrder(std::vector<Component*>& list, Component& c);
    void ProcessDestroyQueue();
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& c);
    void Unregister(Component& c);
    void CompactComponents();
    /// Calls `call` on each entry of `list` that is started, enabled and not going, dropping those
    /// whose class turns out not to have it.
    void Walk(std::vector<Component*>& list, unsigned char skip, void (Component::*call)());
    std::unique_ptr<GameObject> DetachFromScene(GameObject& object);

    std::unique_ptr<SceneManager> _scenes;
    std::vector<Component*> _components;
    std::size_t _nullComponents = 0;
    // Attach-ordered subsets of _components that each walk of the frame visits (nulls are gaps).
    std::vector<Component*> _unstarted, _fixedUpdaters, _updaters, _lateUpdaters, _routineOwners;
    std::uint64_t _nextSequence = 0;
    bool _listGaps = false;
    // Set by every attach and every enable: only then can a walk over _unstarted start anything.
    bool _startsPending = false;
    std::vector<Ref<Object>> _destroyQueue;
    std::vector<std::unique_ptr<EngineSystem>> _systems;
    // Indexed by a number each system type draws once: looked up many times a frame.
    std::vector<EngineSystem*> _systemsBySlot;
    template <class T>
    static std::size_t SystemSlot() {
        static const std::size_t slot = s_nextSystemSlot.fetch_add(1);
        return slot;
    }
    inline static std::atomic<std::size_t> s_nextSystemSlot{0};
    float _fixedAccumulator = 0.f;
    std::string _failure;
    bool _quitRequested = false;
    bool _shutDown = false;
    bool _inFrame = false;
};

// Shorthands for game code.
inline void Destroy(Object* object) {
    if (object && Engine::Current()) Engine::Current()->Destroy(object);
}
template <class T>
T* FindFirstObjectOfType(bool includeInactive = false) {
    return Engine::Current() ? Engine::Current()->FindFirst<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Engine::Current() ? Engine::Current()->FindAll<T>(includeInactive) : std::vector<T*>{};
}
inline void DontDestroyOnLoad(GameObject* object) {
    if (object && Engine::Current()) Engine::Current()->DontDestroyOnLoad(object);
}

}  // namespace mg
