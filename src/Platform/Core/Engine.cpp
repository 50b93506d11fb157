#include "Platform/Core/Engine.h"

#include <algorithm>

#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"

namespace mg {
namespace {
Engine* g_current = nullptr;

std::vector<std::function<void()>>& StaticResets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}

// Upper bound on catch-up fixed steps in one frame, so a long stall cannot snowball.
constexpr int kMaxFixedStepsPerFrame = 8;
}  // namespace

Engine::Engine() : _scenes(std::make_unique<SceneManager>()) {
    if (g_current) Log::Error("A second engine was created while one is running");
    g_current = this;
    Time::Reset();
    for (auto& reset : StaticResets())
        reset();
}

Engine::~Engine() {
    Shutdown();
    _systems.clear();
    _systemsBySlot.clear();
    if (g_current == this) g_current = nullptr;
}

Engine* Engine::Current() {
    return g_current;
}

void Engine::RegisterStaticReset(std::function<void()> reset) {
    StaticResets().push_back(std::move(reset));
}

GameObject* Engine::CreateGameObject(std::string name, Scene* scene) {
    if (!scene) scene = _scenes->GetActiveScene();
    if (!scene) scene = &_scenes->DontDestroyOnLoadScene();
    auto object = std::make_unique<GameObject>(std::move(name), scene);
    GameObject* raw = object.get();
    scene->_objects.push_back(std::move(object));
    return raw;
}

void Engine::Destroy(Object* object) {
    if (!object || !object->IsAlive() || object->IsDestroyRequested()) return;
    object->MarkDestroyRequested();
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        for (auto& c : go->_components)
            c->MarkDestroyRequested();
    }
    _destroyQueue.emplace_back(object);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    GameObject& root = object->transform().root().gameObject();
    if (root.scene() == &_scenes->DontDestroyOnLoadScene()) return;
    MoveToScene(root, _scenes->DontDestroyOnLoadScene());
}

std::unique_ptr<GameObject> Engine::DetachFromScene(GameObject& object) {
    Scene* scene = object.scene();
    if (!scene) return nullptr;
    auto& list = scene->_objects;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& o) { return o.get() == &object; });
    if (it == list.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    list.erase(it);
    return owned;
}

void Engine::MoveToScene(GameObject& root, Scene& target) {
    std::vector<GameObject*> subtree;
    std::function<void(GameObject&)> collect = [&](GameObject& g) {
        subtree.push_back(&g);
        for (Transform* c : g.transform().children())
            collect(c->gameObject());
    };
    collect(root);
    for (GameObject* g : subtree) {
        auto owned = DetachFromScene(*g);
        g->_scene = &target;
        if (owned) target._objects.push_back(std::move(owned));
    }
}

Component* Engine::FindFirstByTypeName(std::string_view typeName, bool includeInactive) const {
    for (Component* c : _components)
        if (c && c->TypeName() == typeName && Findable(*c, includeInactive)) return c;
    return nullptr;
}

bool Engine::Findable(const Component& c, bool includeInactive) const {
    if (!c.IsAlive() || !c._owner) return false;
    const GameObject& g = *c._owner;
    if (!g.scene() || !g.scene()->_activated) return false;
    return includeInactive || g.activeInHierarchy();
}

void Engine::OnComponentAttached(Component& c) {
    c._sequence = ++_nextSequence;
    _components.push_back(&c);
    _unstarted.push_back(&c);
    _startsPending = true;
}

void Engine::InsertInAttachOrder(std::vector<Component*>& list, Component& c) {
    // Components mostly start in the order they came, so this is nearly always the end.
    auto it = list.end();
    while (it != list.begin()) {
        Component* o = *(it - 1);
        if (o && o->_sequence < c._sequence) break;
        --it;
    }
    list.insert(it, &c);
}

void Engine::OnRoutineStarted(Component& c) {
    c._inRoutineOwners = true;
    // In attach order, as the walk over all components would have met them; owners are few.
    InsertInAttachOrder(_routineOwners, c);
}

void Engine::ApplyLifecycle(Component& c) {
    if (!c._owner || c.IsDestroyRequested()) return;
    GameObject& g = *c._owner;
    if (!g.scene() || !g.scene()->_activated) return;
    bool active = g.activeInHierarchy();
    if (active && !c._awakeCalled) {
        c._awakeCalled = true;
        c.Awake();
    }
    // Awake may have changed things; read again.
    active = g.activeInHierarchy() && !c.IsDestroyRequested();
    bool wantEnabled = active && c._enabled;
    if (wantEnabled && !c._enableCalled) {
        c._enableCalled = true;
        if (!c._startCalled) _startsPending = true;
        c.OnEnable();
    } else if (!wantEnabled && c._enableCalled) {
        c._enableCalled = false;
        c.OnDisable();
    }
    if (!g.activeInHierarchy()) c.StopAllRoutines();
}

void Engine::ApplyLifecycle(GameObject& object) {
    if (!object.scene() || !object.scene()->_activated) return;
    // Copy: lifecycle calls may add components or children.
    std::vector<Ref<Component>> comps;
    for (auto& c : object._components)
        comps.emplace_back(c.get());
    for (auto& r : comps)
        if (auto* c = r.Get()) ApplyLifecycle(*c);
    std::vector<Ref<GameObject>> children;
    for (Transform* t : object.transform().children())
        children.emplace_back(&t->gameObject());
    for (auto& r : children)
        if (auto* g = r.Get()) ApplyLifecycle(*g);
}

void Engine::ActivateScene(Scene& scene) {
    // Creation order: parents before children, components in their listed order.
    std::vector<Ref<GameObject>> objects;
    for (auto& o : scene._objects)
        objects.emplace_back(o.get());
    for (auto& r : objects) {
        GameObject* g = r.Get();
        if (!g) continue;
        std::vector<Ref<Component>> comps;
        for (auto& c : g->_components)
            comps.emplace_back(c.get());
        for (auto& rc : comps)
            if (auto* c = rc.Get()) ApplyLifecycle(*c);
    }
}

void Engine::DestroySceneObjects(Scene& scene) {
    for (auto& s : _systems)
        s->OnSceneUnloading(scene);
    std::vector<Ref<GameObject>> roots;
    for (auto& o : scene._objects)
        if (!o->transform().parent()) roots.emplace_back(o.get());
    for (auto& r : roots)
        if (auto* g = r.Get()) DestroyNow(*g);
    // Anything left (objects parented oddly during teardown).
    while (!scene._objects.empty())
        DestroyNow(*scene._objects.back());
}

void Engine::DestroyNow(GameObject& object) {
    if (!object.IsAlive()) return;
    object.MarkDestroyRequested();
    for (auto& c : object._components)
        c->MarkDestroyRequested();
    // Children first, so a parent's OnDestroy sees its children gone, as with any teardown.
    while (!object.transform().children().empty()) {
        GameObject& child = object.transform().children().back()->gameObject();
        DestroyNow(child);
    }
    for (auto& c : object._components) {
        if (c->_enableCalled) {
            c->_enableCalled = false;
            c->OnDisable();
        }
        c->StopAllRoutines();
    }
    for (auto& c : object._components)
        if (c->_awakeCalled) c->OnDestroy();
    for (auto& c : object._components) {
        Unregister(*c);
        c->MarkDead();
    }
    object.transform().DetachFromParent();
    object.MarkDead();
    auto owned = DetachFromScene(object);
    owned.reset();
}

void Engine::DestroyComponentNow(Component& c) {
    if (!c.IsAlive()) return;
    if (c._enableCalled) {
        c._enableCalled = false;
        c.OnDisable();
    }
    c.StopAllRoutines();
    if (c._awakeCalled) c.OnDestroy();
    Unregister(c);
    c.MarkDead();
    GameObject& g = *c._owner;
    std::erase_if(g._components, [&](auto& p) { return p.get() == &c; });
}

namespace {

// Each list holds a component once at most, in attach order, and a scene torn down object by
// object takes them out in about that order: the search goes on from where the last one was
// found in that list, and wraps round, instead of walking the gaps left before it every time.
Component** FindFrom(std::vector<Component*>& list, const Component* c, std::size_t& hint) {
    const std::size_t n = list.size();
    if (hint >= n) hint = 0;
    for (std::size_t i = hint; i < n; ++i)
        if (list[i] == c) return &list[hint = i];
    for (std::size_t i = 0; i < hint; ++i)
        if (list[i] == c) return &list[hint = i];
    return nullptr;
}

}  // namespace

void Engine::Unregister(Component& c) {
    // Only where to start looking: any value finds the same entry.
    thread_local std::size_t hints[6] = {};
    if (Component** at = FindFrom(_components, &c, hints[0])) {
        *at = nullptr;
        ++_nullComponents;
    }
    std::size_t k = 1;
    for (auto* list : {&_unstarted, &_fixedUpdaters, &_updaters, &_lateUpdaters, &_routineOwners})
        if (Component** at = FindFrom(*list, &c, hints[k++])) {
            *at = nullptr;
            _listGaps = true;
        }
    c._inRoutineOwners = false;
}

void Engine::CompactComponents() {
    if (_listGaps)
        for (auto* list : {&_unstarted, &_fixedUpdaters, &_updaters, &_lateUpdaters, &_routineOwners})
            std::erase(*list, nullptr);
    _listGaps = false;
    if (_nullComponents == 0) return;
    std::erase(_components, nullptr);
    _nullComponents = 0;
}

void Engine::Walk(std::vector<Component*>& list, unsigned char skip, void (Component::*call)()) {
    std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c || !c->_startCalled || !c->_enableCalled || c->IsDestroyRequested()) continue;
        (c->*call)();
        // By index again: the call may have added components (and grown the list) or unloaded
        // the scene (and cleared this entry).
        if (list[i] == c && (c->_skips & skip)) {
            list[i] = nullptr;
            _listGaps = true;
        }
    }
}

void Engine::ProcessDestroyQueue() {
    while (!_destroyQueue.empty()) {
        auto queue = std::move(_destroyQueue);
        _destroyQueue.clear();
        for (auto& r : queue) {
            Object* o = r.Get();
            if (!o) continue;
            if (auto* g = dynamic_cast<GameObject*>(o))
                DestroyNow(*g);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyComponentNow(*c);
        }
    }
}

void Engine::RunStarts() {
    // The disabled and inactive ones wait here until they are enabled, which sets the flag again.
    if (!_startsPending) return;
    _startsPending = false;
    std::size_t n = _unstarted.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = _unstarted[i];
        if (!c) continue;
        if (c->_startCalled) {
            _unstarted[i] = nullptr;
            _listGaps = true;
            continue;
        }
        if (!c->_enableCalled || c->IsDestroyRequested()) continue;
        c->_startCalled = true;
        _unstarted[i] = nullptr;
        _listGaps = true;
        // The walks call only started components, so they take them in from here; no walk runs
        // now, and each list keeps the attach order the walks go in.
        InsertInAttachOrder(_fixedUpdaters, *c);
        InsertInAttachOrder(_updaters, *c);
        InsertInAttachOrder(_lateUpdaters, *c);
        c->Start();
    }
}

void Engine::ForEachSystem(const std::function<void(EngineSystem&)>& f) {
    for (auto& s : _systems)
        f(*s);
}

void Engine::Frame(float unscaledDelta) {
    if (_shutDown) return;
    _inFrame = true;
    Time::BeginFrame(unscaledDelta);
    for (auto& s : _systems)
        s->BeginFrame();

    RunStarts();

    _fixedAccumulator += Time::deltaTime();
    int steps = 0;
    const float fixed = Time::fixedDeltaTime();
    while (_fixedAccumulator >= fixed && steps < kMaxFixedStepsPerFrame) {
        _fixedAccumulator -= fixed;
        ++steps;
        Time::SetFixedStepping(true);
        Time::AdvanceFixed();
        for (auto& s : _systems)
            s->FixedStep(fixed);
        Walk(_fixedUpdaters, Component::kSkipsFixedUpdate, &Component::FixedUpdate);
        Time::SetFixedStepping(false);
    }
    if (steps == kMaxFixedStepsPerFrame) _fixedAccumulator = 0.f;

    Walk(_updaters, Component::kSkipsUpdate, &Component::Update);
    // Components attached from here on wait for the next frame, as they would at the list's end.
    const std::uint64_t attached = _nextSequence;
    for (std::size_t i = 0; i < _routineOwners.size(); ++i) {
        Component* c = _routineOwners[i];
        if (!c || c->_sequence > attached) continue;
        if (c->_routines.empty()) {
            // Its last routine has ended; it comes back with its next one.
            c->_inRoutineOwners = false;
            _routineOwners[i] = nullptr;
            _listGaps = true;
            continue;
        }
        if (c->IsDestroyRequested()) continue;
        c->TickRoutines();
        // A routine may have given an earlier component its first routine, moving this one on.
        auto at = std::find(_routineOwners.begin() + static_cast<std::ptrdiff_t>(i), _routineOwners.end(), c);
        if (at != _routineOwners.end()) i = static_cast<std::size_t>(at - _routineOwners.begin());
    }
    Walk(_lateUpdaters, Component::kSkipsLateUpdate, &Component::LateUpdate);
    for (auto& s : _systems)
        s->Animate(Time::deltaTime());

    ProcessDestroyQueue();
    _scenes->ProcessOperations();
    ProcessDestroyQueue();
    CompactComponents();
    for (auto& s : _systems)
        s->EndFrame();
    _inFrame = false;
}

void Engine::Shutdown() {
    if (_shutDown) return;
    _shutDown = true;
    for (std::size_t i = 0; i < _components.size(); ++i)
        if (Component* c = _components[i]; c && c->_awakeCalled) c->OnApplicationQuit();
    ProcessDestroyQueue();
    _scenes->UnloadAll(true);
    CompactComponents();
}

void Engine::Fail(const std::string& message) {
    if (_failure.empty()) _failure = message;
}

}  // namespace mg
