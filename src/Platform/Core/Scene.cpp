/*
 * Owns a scene's objects and looks them up by scanning the flat object list, where a root is an
 * object whose transform has no parent.
 */
#include "Platform/Core/Scene.h"

#include "Platform/Core/GameObject.h"

namespace mg {

Scene::Scene(std::string name, int handle) : _name(std::move(name)), _handle(handle) {}

Scene::~Scene() {
    // Children are freed with the scene's list; detach so none touches a freed parent.
    for (auto& o : _objects) {
        o->transform()._parent = nullptr;
        o->transform()._children.clear();
    }
    _objects.clear();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (auto& o : _objects)
        if (!o->transform().parent()) roots.push_back(o.get());
    return roots;
}

GameObject* Scene::FindObject(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (auto& o : _objects) {
        // For "A/B/C" the root must be named "A" and its transform is then searched for "B/C". If
        // that fails, the loop goes on to other roots of the same name.
        if (o->transform().parent() || o->name() != rootName || o->IsDestroyRequested()) continue;
        if (slash == std::string_view::npos) return o.get();
        if (Transform* t = o->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

}  // namespace mg
