/*
 * Clones an object tree in two passes. CopyTree first creates each object with its components and
 * notes which copy belongs to which source, while the field loads wait in a queue. Copy then runs
 * that queue, so a reference from one child to a later sibling finds a copy that already exists.
 * Errors from both passes are gathered and judged at the end, where a failed copy is destroyed as
 * a whole.
 */
#include "UI/UIObjectCopier.h"

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/Transform.h"
#include "Platform/SceneData/ComponentRegistry.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/SceneData/SceneLoader.h"

namespace {

class CopyResolver : public mg::ReferenceResolver {
public:
    mg::GameObject* FindObject(const std::string& path) const override {
        // A failed lookup gives null, which is never a key in copies, so it passes through as
        // null.
        mg::GameObject* found = FindByPath(path);
        auto it = copies.find(found);
        return it != copies.end() ? it->second : found;
    }
    void Defer(std::function<void()> resolve) override { deferred.push_back(std::move(resolve)); }
    void Error(const std::string& message) override {
        // The first message is kept and later ones are dropped; an empty string means nothing has
        // failed so far.
        if (error.empty()) error = message;
    }

    std::map<const mg::GameObject*, mg::GameObject*> copies;
    std::vector<std::function<void()>> deferred;
    std::string error;

private:
    static mg::GameObject* FindByPath(const std::string& path) {
        mg::Engine* engine = mg::Engine::Current();
        // The split is at the first colon: "Game:Panel/Title" gives scene "Game" and object path
        // "Panel/Title". Text without a colon finds nothing.
        auto colon = path.find(':');
        if (!engine || colon == std::string::npos) return nullptr;
        std::string sceneName = path.substr(0, colon);
        mg::Scene* scene = sceneName == "DontDestroyOnLoad" ? &engine->scenes().DontDestroyOnLoadScene()
                                                            : engine->scenes().GetSceneByName(sceneName);
        return scene ? scene->FindObject(path.substr(colon + 1)) : nullptr;
    }
};

mg::GameObject* CopyTree(const mg::GameObject& source, mg::Transform* parent, mg::Scene* scene,
                         CopyResolver& resolver) {
    mg::GameObject* copy = mg::Engine::Current()->CreateGameObject(source.name(), scene);
    resolver.copies[&source] = copy;
    if (parent) copy->transform().SetParent(parent, false);
    copy->SetTag(source.tag());
    copy->SetLayer(source.layer());
    copy->transform().SetLocalPosition(source.transform().localPosition());
    copy->transform().SetLocalRotation(source.transform().localRotation());
    copy->transform().SetLocalScale(source.transform().localScale());
    copy->SetActive(source.activeSelf());
    for (const auto& component : source.components()) {
        std::string type(component->TypeName());
        auto made = mg::ComponentRegistry::Instance().Create(type);
        if (!made) {
            resolver.Error("cannot copy a " + type);
            continue;
        }
        // The values are taken from the source now but loaded into the copy later, so the queued
        // call needs its own copy of them.
        mg::Json fields = mg::SceneLoader::ReadAllFields(*component);
        made->SetEnabled(component->enabled());
        mg::Component* target = copy->AttachComponent(std::move(made), false);
        // Fields are read once the whole tree exists, so inner references find their copies.
        resolver.deferred.push_back([target, fields, &resolver]() mutable {
            mg::FieldVisitor v(mg::FieldVisitor::Mode::Load, fields, &resolver);
            v.AllowState(true);
            target->Visit(v);
            if (v.failed()) resolver.Error(v.error());
        });
    }
    for (mg::Transform* child : source.transform().children())
        CopyTree(child->gameObject(), &copy->transform(), scene, resolver);
    return copy;
}

}  // namespace

mg::GameObject* UIObjectCopier::Copy(const mg::GameObject& source, mg::Transform* parent) {
    mg::Engine* engine = mg::Engine::Current();
    if (!engine) return nullptr;
    mg::Scene* scene = parent ? parent->gameObject().scene() : source.scene();
    CopyResolver resolver;
    mg::GameObject* root = CopyTree(source, parent, scene, resolver);
    // Loading a field may defer its own reference lookups; run until none are left.
    while (!resolver.deferred.empty()) {
        // The batch is moved out first because a running call may push into deferred, which would
        // invalidate the loop's iterators.
        auto pending = std::move(resolver.deferred);
        resolver.deferred.clear();
        for (auto& d : pending)
            d();
    }
    if (!resolver.error.empty()) {
        mg::Log::Error("Cannot copy '" + source.name() + "': " + resolver.error);
        engine->Destroy(root);
        return nullptr;
    }
    // A scene that is still loading gets no lifecycle call from here; a loaded scene, or no scene
    // at all, does.
    if (!scene || scene->isLoaded()) engine->ApplyLifecycle(*root);
    return root;
}
