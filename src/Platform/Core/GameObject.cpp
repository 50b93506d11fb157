/*
 * Builds a game object around its transform and keeps the cached active state in step with the
 * hierarchy. A change of own state or parent first recomputes the cache for the subtree, then asks
 * the current engine, if there is one, to apply the lifecycle.
 */
#include "Platform/Core/GameObject.h"

#include "Platform/Core/Engine.h"

namespace mg {

GameObject::GameObject(std::string name, Scene* scene)
    : _transform(std::make_unique<Transform>(*this)), _scene(scene) {
    SetName(std::move(name));
}

void GameObject::SetName(std::string name) {
    Object::SetName(std::move(name));
    Transform::NoteHierarchyChange();
}

GameObject::~GameObject() {
    // Components go first: their destructors may still look at the object.
    _components.clear();
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshActiveInHierarchy();
    if (auto* e = Engine::Current()) e->ApplyLifecycle(*this);
}

void GameObject::OnParentChanged() {
    bool before = _activeInHierarchy;
    RefreshActiveInHierarchy();
    // A move between two active parents leaves the flag as it was, so no lifecycle pass runs.
    if (before != _activeInHierarchy)
        if (auto* e = Engine::Current()) e->ApplyLifecycle(*this);
}

void GameObject::RefreshActiveInHierarchy() {
    Transform* p = _transform->parent();
    // Reads the parent's cached flag, so a parent must be refreshed before its children. Under an
    // inactive parent, a child whose own flag is true still gets false.
    _activeInHierarchy = _activeSelf && (!p || p->gameObject()._activeInHierarchy);
    for (Transform* c : _transform->children())
        c->gameObject().RefreshActiveInHierarchy();
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component, bool runLifecycle) {
    if (!MG_ASSERT(component, "null component attached to '" + name() + "'")) return nullptr;
    Component* raw = component.get();
    raw->_owner = this;
    _components.push_back(std::move(component));
    if (auto* e = Engine::Current()) {
        e->OnComponentAttached(*raw);
        if (runLifecycle) e->ApplyLifecycle(*raw);
    }
    return raw;
}

Component* GameObject::FindComponentByTypeName(std::string_view typeName) const {
    for (auto& c : _components)
        if (c->TypeName() == typeName && !c->IsDestroyRequested()) return c.get();
    return nullptr;
}

}  // namespace mg
