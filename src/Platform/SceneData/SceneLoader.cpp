/*
 * Turns scene and template JSON into game objects in stages. A Builder first flattens the nested
 * object lists into one parent-first array, expanding templates on the way. It then creates the
 * objects in that order and last runs the references that components deferred, because a reference
 * may point at an object built later. PendingLoad spreads these stages over repeated Step calls,
 * while Instantiate runs them in one call for a single template. The field readers and writers at
 * the end use FieldVisitor on components that already exist.
 */
#include "Platform/SceneData/SceneLoader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <deque>

#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Files/Files.h"
#include "Platform/Files/JsonText.h"
#include "Platform/SceneData/ComponentRegistry.h"

namespace mg {
namespace {

// Objects built per frame while a scene loads additively; small scenes still take a few frames.
constexpr std::size_t kMaxObjectsPerStep = 256;
// The batch size is the object count divided by this, rounded up, so 10 objects are built as 3, 3,
// 3 and 1.
constexpr std::size_t kMinSteps = 4;
// Objects inside objects (children and template children together), and objects in one load.
constexpr std::size_t kMaxObjectDepth = 64;
// This also keeps every entry index well within the int that holds a parent index.
constexpr std::size_t kMaxObjects = 200000;
// Layers index 32-bit collision masks.
constexpr long long kLayerCount = 32;

/// Finds "Scene:Path" in any loaded scene, or a plain path in `home` (or under `root`).
GameObject* FindByToolPath(const std::string& path, Scene* home, GameObject* root) {
    // The first colon splits scene from path: "Menu:Panel/Title" looks for Panel/Title in the
    // scene Menu. Such a path ignores `home` and `root`, and gives null when there is no current
    // engine.
    auto colon = path.find(':');
    if (colon != std::string::npos) {
        std::string sceneName = path.substr(0, colon);
        std::string rest = path.substr(colon + 1);
        Engine* e = Engine::Current();
        if (!e) return nullptr;
        Scene* s = sceneName == "DontDestroyOnLoad" ? &e->scenes().DontDestroyOnLoadScene()
                                                    : e->scenes().GetSceneByName(sceneName);
        return s ? s->FindObject(rest) : nullptr;
    }
    if (root) {
        // With a root set, "." or an empty path refers to the root itself.
        if (path.empty() || path == ".") return root;
        Transform* t = root->transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }
    return home ? home->FindObject(path) : nullptr;
}

// Slashes inside the name are allowed, so "ui/Button" reaches a subfolder. A leading slash is
// refused because joining an absolute path onto the templates folder would replace that folder.
bool ValidTemplateName(const std::string& name) {
    return !name.empty() && name.find("..") == std::string::npos && name.find('\\') == std::string::npos &&
           name.front() != '/';
}

/// Lays an instance's keys over its template: plain keys replace, components merge by type
/// (the first of that type) and children merge by name; anything new is appended.
void MergeInstance(Json& target, const Json& instance) {
    // A matched component keeps the template fields that the instance leaves out: fillAmount 0.5
    // laid over sprite "a" with fillAmount 1 gives sprite "a" with 0.5. Matched children merge
    // recursively by the same rules. A list under another key is replaced whole.
    for (auto& [key, value] : instance.items()) {
        // Copying this key would leave it in the expanded object, which BuildObject would then
        // reject. In a child matched by name, the template's own "template" key is kept and the
        // instance's is ignored.
        if (key == "template") continue;
        if ((key == "components" || key == "children") && value.is_array() && target.contains(key) &&
            target[key].is_array()) {
            const char* id = key == "components" ? "type" : "name";
            for (auto& item : value) {
                auto match = std::find_if(target[key].begin(), target[key].end(), [&](const Json& t) {
                    // Items without the identifying key match nothing and are appended; Flatten or
                    // BuildObject checks them later.
                    return item.is_object() && t.is_object() && item.contains(id) && t.contains(id) &&
                           t[id] == item[id];
                });
                if (match == target[key].end())
                    target[key].push_back(item);
                else if (key == "components")
                    for (auto& [field, fieldValue] : item.items())
                        (*match)[field] = fieldValue;
                else
                    MergeInstance(*match, item);
            }
            continue;
        }
        target[key] = value;
    }
}

// Holds the state of one load. Calls must come in order: Flatten on the top list, BuildObject for
// 0, 1, 2 and so on, then Resolve. The JSON given to Flatten must stay alive and unmoved until
// building ends, since entries point into it. The Builder itself must not move either, because the
// wrapped deferred calls capture its address.
class Builder : public ReferenceResolver {
public:
    Builder(Scene& scene, std::string file, std::filesystem::path templates = {})
        : _scene(scene), _file(std::move(file)), _templates(std::move(templates)) {}

    GameObject* FindObject(const std::string& path) const override {
        return FindByToolPath(path, &_scene, _root);
    }
    // Stored until Resolve, when every object of the load exists and can be found.
    void Defer(std::function<void()> resolve) override { _deferred.push_back(std::move(resolve)); }
    // The object and component labels come from the wrapper that BuildObject puts round each
    // deferred call. Only the first message is kept.
    void Error(const std::string& message) override {
        if (_error.empty())
            _error = _file + ": object '" + _resolvingObject + "': " + _resolvingType + ": " + message;
    }

    struct Entry {
        // Not owned: points into the caller's document or into `_expanded`.
        const Json* json;
        // Index into `_entries` and equally into `_objects`; -1 marks a top-level object.
        int parent;
        std::string path;
    };

    /// Lists every object depth-first; parents come before their children.
    bool Flatten(const Json& list, int parent, const std::string& parentPath) {
        std::string where = parentPath.empty() ? "(scene)" : parentPath;
        if (!list.is_array()) return Fail(where, "\"objects\"/\"children\" must be a list");
        // The top list has depth 0, so objects can sit 64 levels deep. A "children" list on an
        // object at the 64th level is refused even when it is empty.
        if (_depth >= kMaxObjectDepth)
            return Fail(where, "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        for (auto& entry : list) {
            if (!entry.is_object()) return Fail(where, "an object entry must be a JSON object");
            // The templates this entry stands for stay open while its children are read, so a
            // template that places itself, directly or through its children, is caught.
            std::size_t openBefore = _openTemplates.size();
            const Json* expanded = &entry;
            if (entry.contains("template") && !(expanded = Expand(entry, parentPath))) return false;
            const Json& o = *expanded;
            // Checked after expansion, so an entry may leave out its name and take the template's.
            auto name = o.find("name");
            if (name == o.end() || !name->is_string())
                return Fail(parentPath.empty() ? "?" : parentPath + "/?",
                            "every object needs a \"name\" string");
            if (_entries.size() >= kMaxObjects)
                return Fail(where, "more than " + std::to_string(kMaxObjects) + " objects");
            std::string path =
                parentPath.empty() ? name->get<std::string>() : parentPath + "/" + name->get<std::string>();
            // Children refer to their parent by index, because the recursive call grows `_entries`
            // and may move its elements.
            int index = static_cast<int>(_entries.size());
            _entries.push_back({&o, parent, path});
            // Read from the expanded object, so children that come from the template are listed
            // too.
            if (auto children = o.find("children"); children != o.end()) {
                ++_depth;
                bool ok = Flatten(*children, index, path);
                --_depth;
                if (!ok) return false;
            }
            // Closing this entry's templates lets its siblings use the same ones again without
            // being taken for a cycle.
            _openTemplates.resize(openBefore);
        }
        return true;
    }

    /// An object written as {"template": "Name", ...}: the template file's object with the
    /// entry's keys laid over it. Templates may use templates; the names stay open in
    /// `_openTemplates` until the caller has read the object's children.
    const Json* Expand(const Json& entry, const std::string& parentPath) {
        std::string where = parentPath.empty() ? "(scene)" : parentPath;
        // get_ptr gives null when the value is not a string, so a wrong type ends in the same
        // error as a bad name.
        const std::string* name = entry["template"].get_ptr<const std::string*>();
        if (!name || !ValidTemplateName(*name)) {
            Fail(where, "\"template\" must name a file in content/templates");
            return nullptr;
        }
        // If A places B and B places A, the open names are A and B when A comes up again, and the
        // message shows A -> B -> A.
        if (std::find(_openTemplates.begin(), _openTemplates.end(), *name) != _openTemplates.end()) {
            std::string chain;
            for (auto& open : _openTemplates)
                chain += open + " -> ";
            Fail(where, "template '" + *name + "' places itself (" + chain + *name + ")");
            return nullptr;
        }
        _openTemplates.push_back(*name);
        Json base;
        std::string error;
        if (!JsonText::ReadFile(_templates / (*name + ".json"), base, error)) {
            Fail(where, "template '" + *name + "': " + error);
            return nullptr;
        }
        if (!base.is_object()) {
            Fail(where, "template '" + *name + "' must be one object");
            return nullptr;
        }
        // The inner template is expanded first and this template's keys are laid over it. The
        // entry's keys follow below, so the entry wins over both.
        if (base.contains("template")) {
            const Json* inner = Expand(base, parentPath);
            if (!inner) return nullptr;
            base = *inner;
        }
        MergeInstance(base, entry);
        _expanded.push_back(std::move(base));
        return &_expanded.back();
    }

    // Creates the object for entry `i` and fills it in, and needs a current engine. Entries must
    // be built in index order, since the parent is looked up among objects already built. On
    // failure the half-filled object may already exist; it is then in `_objects`, where
    // Instantiate finds it for clean-up.
    bool BuildObject(std::size_t i) {
        const Entry& entry = _entries[i];
        const Json& o = *entry.json;
        static const std::set<std::string> kObjectKeys = {
            "name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children"};
        // A misspelt key is an error instead of being ignored. "children" is accepted because
        // Flatten has already handled it, while "template" is not listed because expansion leaves
        // it out.
        for (auto& [key, value] : o.items()) {
            if (!kObjectKeys.count(key)) return Fail(entry.path, "unknown object key '" + key + "'");
        }
        GameObject* g = Engine::Current()->CreateGameObject(o["name"].get<std::string>(), &_scene);
        // Recorded straight after creation, so that `_objects` and `_entries` share their indices.
        _objects.push_back(g);
        if (entry.parent >= 0)
            g->transform().SetParent(&_objects[static_cast<std::size_t>(entry.parent)]->transform(), false);
        if (o.contains("tag")) {
            if (!o["tag"].is_string()) return Fail(entry.path, "\"tag\" must be a string");
            g->SetTag(o["tag"].get<std::string>());
        }
        if (o.contains("layer")) {
            const Json& layer = o["layer"];
            // The type test must come first, because reading a string or a list as a number
            // throws.
            if (!layer.is_number_integer() || layer.get<long long>() < 0 ||
                layer.get<long long>() >= kLayerCount)
                return Fail(entry.path,
                            "\"layer\" must be an integer from 0 to " + std::to_string(kLayerCount - 1));
            g->SetLayer(layer.get<int>());
        }
        // Only the transform keys are copied, so one FieldVisitor can parse them and report errors
        // as it does for component fields.
        Json transformFields = Json::object();
        for (const char* key : {"position", "rotation", "scale"})
            if (o.contains(key)) transformFields[key] = o[key];
        // These starting values reach the transform wherever the visitor writes nothing.
        Vector3 position{0.f}, euler{0.f}, scale{1.f};
        FieldVisitor tv(FieldVisitor::Mode::Load, transformFields, this);
        tv("position", position);
        tv("rotation", euler);
        tv("scale", scale);
        if (tv.failed()) return Fail(entry.path, tv.error());
        g->transform().SetLocalPosition(position);
        g->transform().SetLocalEulerAngles(euler);
        g->transform().SetLocalScale(scale);
        if (o.contains("active")) {
            if (!o["active"].is_boolean()) return Fail(entry.path, "\"active\" must be true or false");
            g->SetActive(o["active"].get<bool>());
        }
        if (o.contains("components")) {
            const Json& comps = o["components"];
            if (!comps.is_array()) return Fail(entry.path, "\"components\" must be a list");
            for (auto& cj : comps) {
                if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
                    return Fail(entry.path, "every component needs a \"type\" string");
                std::string type = cj["type"].get<std::string>();
                auto component = ComponentRegistry::Instance().Create(type);
                if (!component) return Fail(entry.path, "unknown component type '" + type + "'");
                if (cj.contains("enabled")) {
                    if (!cj["enabled"].is_boolean())
                        return Fail(entry.path, type + ": \"enabled\" must be true or false");
                    component->SetEnabled(cj["enabled"].get<bool>());
                }
                // Works on a copy without the two keys handled above, which would otherwise be
                // reported as unknown fields after Visit.
                Json fields = cj;
                fields.erase("type");
                fields.erase("enabled");
                // Deferred calls from this index on belong to this component; earlier ones already
                // carry their labels.
                std::size_t deferredBefore = _deferred.size();
                FieldVisitor v(FieldVisitor::Mode::Load, fields, this);
                component->Visit(v);
                if (v.failed()) return Fail(entry.path, type + ": " + v.error());
                // Must follow Visit, which is what fills the visited set. A key that no field
                // claimed is an error.
                for (auto& [key, value] : fields.items())
                    if (!v.visited().count(key))
                        return Fail(entry.path, type + ": unknown field '" + key + "'");
                // Label the references of this component for their error lines.
                for (std::size_t d = deferredBefore; d < _deferred.size(); ++d) {
                    // The call is moved out before its slot is overwritten with the wrapper. The
                    // labels are captured by value, because the wrapper runs in Resolve, after
                    // this method has returned.
                    auto inner = std::move(_deferred[d]);
                    std::string objectLabel = entry.path;
                    _deferred[d] = [this, inner = std::move(inner), objectLabel, type]() {
                        _resolvingObject = objectLabel;
                        _resolvingType = type;
                        inner();
                    };
                }
                g->AttachComponent(std::move(component), false);
            }
        }
        return true;
    }

    bool Resolve() {
        // Runs the calls in the order they were deferred and stops at the first error. A deferred
        // call must not call Defer itself, since that would grow the vector being iterated.
        for (auto& d : _deferred) {
            d();
            if (!_error.empty()) return false;
        }
        _deferred.clear();
        return true;
    }

    // Returns false so that callers can record the error and leave in one statement. A later
    // message never replaces the first.
    bool Fail(const std::string& objectPath, const std::string& message) {
        if (_error.empty()) _error = _file + ": object '" + objectPath + "': " + message;
        return false;
    }

    // Must be set before Resolve for plain paths to be searched under the new object instead of
    // the whole scene.
    void SetRoot(GameObject* root) { _root = root; }
    const std::string& error() const { return _error; }
    std::vector<Entry>& entries() { return _entries; }
    std::vector<GameObject*>& objects() { return _objects; }

private:
    Scene& _scene;
    std::string _file;
    std::string _error;
    std::string _resolvingObject;
    std::string _resolvingType;
    GameObject* _root = nullptr;
    std::vector<Entry> _entries;
    std::vector<GameObject*> _objects;
    std::vector<std::function<void()>> _deferred;
    std::vector<std::string> _openTemplates;
    std::size_t _depth = 0;
    std::filesystem::path _templates;
    // Expanded template objects; a deque keeps the entries' pointers valid.
    std::deque<Json> _expanded;
};

// A load advanced by repeated Step calls: a negative result is an error and ends it, 1 means
// finished, and anything between is progress. It owns the document, which keeps the Builder's
// entry pointers valid between calls.
class PendingLoad : public PendingSceneLoad {
public:
    PendingLoad(Json document, std::string file, std::filesystem::path templates)
        : _document(std::move(document)), _file(std::move(file)), _templates(std::move(templates)) {}

    float Step(Scene& scene, std::string& error) override {
        // The first call only flattens, so errors in nesting, names or templates are reported
        // before any object is created. The Builder keeps the scene passed here; later calls do
        // not read that argument.
        if (!_builder) {
            _builder = std::make_unique<Builder>(scene, _file, _templates);
            if (!_document.is_object() || !_document.contains("objects")) {
                error = _file + ": a scene file must be an object with an \"objects\" list";
                return -1.f;
            }
            if (!_builder->Flatten(_document["objects"], -1, "")) {
                error = _builder->error();
                return -1.f;
            }
            std::size_t total = _builder->entries().size();
            // 1000 objects give 250 a step, and 2000 would give 500 but are capped at 256. An
            // empty list gives 0, which is raised to 1.
            _perStep = std::clamp<std::size_t>((total + kMinSteps - 1) / kMinSteps, 1, kMaxObjectsPerStep);
            return 0.f;
        }
        std::size_t total = _builder->entries().size();
        std::size_t end = std::min(total, _next + _perStep);
        for (; _next < end; ++_next) {
            if (!_builder->BuildObject(_next)) {
                error = _builder->error();
                return -1.f;
            }
        }
        // On the call that builds the last batch `_builtAll` is still false, so it reports 0.95
        // and leaves the references to the next call. With 250 of 1000 objects built the result is
        // 0.2375.
        if (_next < total || !_builtAll) {
            _builtAll = _next >= total;
            return total == 0 ? 0.5f : 0.95f * static_cast<float>(_next) / static_cast<float>(total);
        }
        if (!_builder->Resolve()) {
            error = _builder->error();
            return -1.f;
        }
        return 1.f;
    }

private:
    Json _document;
    std::string _file;
    std::filesystem::path _templates;
    std::unique_ptr<Builder> _builder;
    std::size_t _next = 0;
    std::size_t _perStep = 1;
    bool _builtAll = false;
};

// Resolves references on the spot, for components that are already in place. With no home scene or
// root, only "Scene:Path" references can be found; a plain path gives null.
class ImmediateResolver : public ReferenceResolver {
public:
    GameObject* FindObject(const std::string& path) const override {
        return FindByToolPath(path, nullptr, nullptr);
    }
    void Defer(std::function<void()> resolve) override { resolve(); }
    void Error(const std::string& message) override {
        if (error.empty()) error = message;
    }
    std::string error;
};

}  // namespace

SceneLoader::SceneLoader(std::filesystem::path contentRoot) : _root(std::move(contentRoot)) {}

std::filesystem::path SceneLoader::ScenePath(const std::string& name) const {
    return _root / "scenes" / (name + ".json");
}

bool SceneLoader::Exists(const std::string& name) const {
    // With the error_code overload a file system failure counts as "no such scene" instead of
    // throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(ScenePath(name), ec);
}

std::unique_ptr<PendingSceneLoad> SceneLoader::Begin(const std::string& name, std::string& error) {
    // Scene names come from game code and tools; keep them inside the scenes folder.
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name.find("..") != std::string::npos) {
        error = "not a scene name: '" + name + "'";
        return nullptr;
    }
    auto path = ScenePath(name);
    if (!Exists(name)) {
        error = path.string() + ": no such scene file";
        return nullptr;
    }
    Json document;
    if (!JsonText::ReadFile(path, document, error)) return nullptr;
    return std::make_unique<PendingLoad>(std::move(document), path.string(), _root / "templates");
}

std::unique_ptr<PendingSceneLoad> SceneLoader::BeginFromJson(Json document, const std::string& fileLabel) {
    // Being static, this has no content root of its own, so templates come from the global content
    // path.
    return std::make_unique<PendingLoad>(std::move(document), fileLabel, Files::ContentPath() / "templates");
}

bool SceneLoader::BuildFromJson(const Json& document, const std::string& fileLabel, Scene& scene,
                                std::string& error) {
    PendingLoad load(document, fileLabel, Files::ContentPath() / "templates");
    for (;;) {
        // Each call flattens, builds at least one object, or moves on to resolving, so the loop
        // ends.
        float p = load.Step(scene, error);
        if (p < 0.f) return false;
        if (p >= 1.f) return true;
    }
}

GameObject* SceneLoader::Instantiate(const std::string& templateName, Scene& scene,
                                     std::string& error) const {
    if (!ValidTemplateName(templateName)) {
        error = "not a template name: '" + templateName + "'";
        return nullptr;
    }
    auto path = _root / "templates" / (templateName + ".json");
    Json document;
    if (!JsonText::ReadFile(path, document, error)) return nullptr;
    Builder builder(scene, path.string(), _root / "templates");
    // Wrapping the document in a list lets Flatten treat it like a scene's objects, so a template
    // file may itself be based on another template. The list must live until the last BuildObject
    // call.
    Json list = Json::array({document});
    if (!builder.Flatten(list, -1, "")) {
        error = builder.error();
        return nullptr;
    }
    for (std::size_t i = 0; i < builder.entries().size(); ++i) {
        if (!builder.BuildObject(i)) {
            error = builder.error();
            // Covers every object created so far, including the one that failed partway.
            for (auto* g : builder.objects())
                Engine::Current()->Destroy(g);
            return nullptr;
        }
    }
    // Flatten lists parents first and the list has one entry, so the first object is the
    // template's top object.
    GameObject* root = builder.objects().front();
    builder.SetRoot(root);
    if (!builder.Resolve()) {
        error = builder.error();
        Engine::Current()->Destroy(root);
        return nullptr;
    }
    // Comes last, so components are woken only after their references are resolved.
    if (scene.isLoaded()) Engine::Current()->ApplyLifecycle(*root);
    return root;
}

Json SceneLoader::ReadAllFields(Component& c) {
    Json out = Json::object();
    FieldVisitor v(FieldVisitor::Mode::Save, out);
    c.Visit(v);
    return out;
}

Json SceneLoader::ReadField(Component& c, const std::string& field, bool& found) {
    Json all = ReadAllFields(c);
    // `found` tells a missing field apart from one whose value is null, since both return a null
    // Json.
    found = all.contains(field);
    return found ? all[field] : Json();
}

bool SceneLoader::WriteField(Component& c, const std::string& field, const Json& value, std::string& error) {
    bool found = false;
    // Saving the component first shows which field names exist, so an unknown name is refused
    // before anything is written.
    ReadField(c, field, found);
    if (!found) {
        error = std::string(c.TypeName()) + " has no field '" + field + "'";
        return false;
    }
    Json data = Json::object();
    data[field] = value;
    ImmediateResolver resolver;
    FieldVisitor v(FieldVisitor::Mode::Load, data, &resolver);
    v.AllowState(true);
    c.Visit(v);
    if (v.failed()) {
        error = v.error();
        return false;
    }
    // Reference errors go to the resolver and not to the visitor, so both must be checked.
    if (!resolver.error.empty()) {
        error = resolver.error;
        return false;
    }
    return true;
}

}  // namespace mg
