#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mg {

class GameObject;

/// A loaded scene: it owns its objects.
class Scene {
public:
    // Out of line: the objects' owner needs the whole GameObject, which this header only names.
    Scene(std::string name, int handle);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return _name; }
    int handle() const { return _handle; }
    /// True once its objects are created and woken.
    bool isLoaded() const { return _activated; }
    std::vector<GameObject*> GetRootGameObjects() const;
    /// Finds an object by its path of names from a root, separated by '/'.
    GameObject* FindObject(std::string_view path) const;
    std::size_t objectCount() const { return _objects.size(); }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return _objects; }

private:
    friend class Engine;
    friend class SceneManager;
    std::string _name;
    int _handle;
    bool _activated = false;
    std::vector<std::unique_ptr<GameObject>> _objects;
};

}  // namespace mg
