/*
 * Holds an object's components and answers typed lookups on it, its descendants and its ancestors.
 * The object owns its transform and components, so the pointers returned by lookups are borrowed.
 * Lookups pass over components whose destruction was requested, although these stay in the list
 * for now. The child searches also rely on the cached active flag, which the private refresh
 * methods keep current.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Object.h"
#include "Platform/Core/Transform.h"

namespace mg {

class Scene;

/// A named object in a scene with a transform and components.
class GameObject : public Object {
public:
    GameObject(std::string name, Scene* scene);
    ~GameObject() override;

    /// Renaming changes what paths find, so lookups by path start over.
    void SetName(std::string name) override;

    Transform& transform() { return *_transform; }
    const Transform& transform() const { return *_transform; }
    Scene* scene() const { return _scene; }

    const std::string& tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        // The plain pointer is taken before ownership moves away. With a current engine, the
        // lifecycle call happens inside AttachComponent, before the caller gets the pointer back.
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    /// Adds a component created elsewhere (the scene loader).
    Component* AttachComponent(std::unique_ptr<Component> component, bool runLifecycle = true);

    template <class T>
    T* GetComponent() const {
        // The cast also matches classes derived from T, and the earliest attached match wins.
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) out.push_back(t);
        return out;
    }
    /// This object first, then its descendants depth-first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // An inactive object ends the search of its whole branch, since its descendants are
        // inactive in the hierarchy too.
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : _transform->children())
            if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        // Starts at this object, then climbs. Unlike the child searches, it ignores the active
        // state.
        for (const Transform* t = _transform.get(); t; t = t->parent())
            if (auto* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }
    Component* FindComponentByTypeName(std::string_view typeName) const;

private:
    friend class Transform;
    friend class Engine;
    friend class Scene;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy) return;
        for (auto* c : GetComponents<T>())
            out.push_back(c);
        // The whole walk appends to one vector, so a parent's matches come before those of its
        // children.
        for (Transform* child : _transform->children())
            child->gameObject().CollectInChildren<T>(out, includeInactive);
    }
    void OnParentChanged();
    void RefreshActiveInHierarchy();

    std::unique_ptr<Transform> _transform;
    Scene* _scene;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    // Cached result of _activeSelf and the same flag on each ancestor. Code that writes
    // _activeSelf must refresh this as well, for the whole subtree.
    bool _activeInHierarchy = true;
    std::vector<std::unique_ptr<Component>> _components;
};

// Defined here because the body needs the complete GameObject type.
template <class T>
T* Component::GetComponent() const {
    return gameObject().GetComponent<T>();
}

}  // namespace mg
