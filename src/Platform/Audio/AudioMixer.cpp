/*
 * Loads mixers from JSON, caches them by file, and lets callers find groups and change their
 * volumes by exposed name. Load resolves the path and hands the parsed document to FromJson, which
 * builds the group tree first and then binds exposed parameters to groups in it. The mixer owns
 * its groups, and the handles given out share the mixer's ownership. A cached mixer is shared and
 * mutable, so a volume set through one holder is seen by the others. Scene data stores a group as
 * a mixer path plus a group path.
 */
#include "Platform/Audio/AudioMixer.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>

#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/Files/Files.h"
#include "Platform/Files/JsonText.h"

namespace mg {
namespace {

// The reset is registered once, on first use, because the static initialiser runs a single time.
std::map<std::string, std::shared_ptr<AudioMixer>>& MixerCache() {
    static std::map<std::string, std::shared_ptr<AudioMixer>> cache;
    // Mixer settings belong to one run: a new engine (a new test) starts from the files.
    static bool resetRegistered = [] {
        Engine::RegisterStaticReset([] { AudioMixer::ClearCache(); });
        return true;
    }();
    (void)resetRegistered;
    return cache;
}

// Turns a mixer name into a file. "Mixers/Main" becomes audio/mixers/Main.json under the content
// folder, "ui/a.json" is taken relative to the content folder itself, and an absolute "/tmp/a"
// becomes "/tmp/a.json".
std::filesystem::path ResolveMixer(const std::string& resourcePath) {
    namespace fs = std::filesystem;
    fs::path p(resourcePath);
    if (p.is_absolute()) return p.has_extension() ? p : fs::path(resourcePath + ".json");
    if (p.extension() == ".json") return Files::ContentPath() / p;
    // Both prefixes are 7 characters long, hence substr(7). Only .json counts as an extension
    // here, so "Main.v2" still becomes "Main.v2.json".
    std::string rest = resourcePath;
    for (const char* prefix : {"Mixers/", "mixers/"})
        if (rest.rfind(prefix, 0) == 0) rest = rest.substr(7);
    return Files::ContentPath() / "audio" / "mixers" / (rest + ".json");
}

}  // namespace

// Drops only the cache's own references: a mixer someone still holds lives on, and the next Load
// reads a separate new one.
void AudioMixer::ClearCache() {
    MixerCache().clear();
}

std::shared_ptr<AudioMixer> AudioMixer::Load(const std::string& resourcePath, std::string* error) {
    auto file = ResolveMixer(resourcePath);
    // The normalised path is the key, so different spellings of one file give the same mixer.
    std::string key = file.lexically_normal().string();
    if (auto it = MixerCache().find(key); it != MixerCache().end()) return it->second;

    std::string why;
    std::shared_ptr<AudioMixer> mixer;
    if (auto text = Files::ReadFile(file, &why)) {
        Json document;
        if (!JsonText::Parse(*text, document, why))
            why = "'" + file.string() + "': " + why;
        else
            mixer = FromJson(document, file.stem().string(), "audio mixer '" + resourcePath + "'", why);
    }
    // Failures are not cached, so a later call tries the file again.
    if (!mixer) {
        // Errors from FromJson already begin with this prefix through `where`; read and parse
        // errors do not.
        if (why.rfind("audio mixer", 0) != 0) why = "audio mixer '" + resourcePath + "': " + why;
        if (error)
            *error = why;
        else
            Log::Error(why);
        return nullptr;
    }
    // Kept as the caller wrote it, because Save writes it back into scene data. Later loads under
    // another spelling still see this first one.
    mixer->_path = resourcePath;
    MixerCache()[key] = mixer;
    return mixer;
}

// Reads one group and then, recursively, its children. A group is stored before its children, so
// the root is at index 0 and parents precede their descendants. A failure leaves the groups read
// so far in place; FromJson then discards the whole mixer.
bool AudioMixer::ReadGroup(const Json& j, AudioMixerGroup* parent, const std::string& where,
                           std::string& error) {
    if (!j.is_object()) {
        error = where + ": a group must be an object";
        return false;
    }
    for (auto& [key, value] : j.items())
        if (key != "name" && key != "volume" && key != "children") {
            error = where + ": unknown field '" + key + "'";
            return false;
        }
    // Only the root may go unnamed; a child without a name is refused below.
    std::string name = parent ? "" : "Master";
    if (auto it = j.find("name"); it != j.end()) {
        if (!it->is_string() || it->get<std::string>().empty() ||
            it->get<std::string>().find('/') != std::string::npos) {
            error = where + ": 'name' must be a non-empty text without '/'";
            return false;
        }
        name = it->get<std::string>();
    }
    if (name.empty()) {
        error = where + ": a group needs a name";
        return false;
    }
    // Built before it is stored, so that its full path can be checked against the groups already
    // there. The same name may appear under different parents as long as the paths differ.
    auto group = std::make_unique<AudioMixerGroup>(*this, name, parent);
    std::string at = where + " group '" + group->path() + "'";
    if (FindGroup(group->path())) {
        error = at + " appears twice";
        return false;
    }
    if (auto it = j.find("volume"); it != j.end()) {
        auto volume = JsonText::Float(*it);
        if (!volume) {
            error = at + ": 'volume' must be a number of decibels, got " + JsonText::Describe(*it);
            return false;
        }
        group->SetVolume(*volume);
    }
    // Taken before the move empties `group`. The group itself stays at its heap address while the
    // recursion adds more entries, so children can keep it as their parent.
    AudioMixerGroup* raw = group.get();
    _groups.push_back(std::move(group));
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) {
            error = at + ": 'children' must be a list";
            return false;
        }
        for (const auto& child : *it)
            if (!ReadGroup(child, raw, at, error)) return false;
    }
    return true;
}

std::shared_ptr<AudioMixer> AudioMixer::FromJson(const Json& document, std::string name,
                                                 const std::string& where, std::string& error) {
    if (!document.is_object()) {
        error = where + ": expected an object";
        return nullptr;
    }
    for (auto& [key, value] : document.items())
        if (key != "master" && key != "exposedParameters") {
            error = where + ": unknown field '" + key + "'";
            return nullptr;
        }
    // Must be owned by a shared_ptr before ReadGroup runs: FindGroup answers null for an unowned
    // mixer, and duplicate paths would then go unnoticed.
    auto mixer = std::make_shared<AudioMixer>();
    mixer->_name = std::move(name);
    // A document without "master" reads as an empty object, giving a single group named "Master"
    // with no children.
    static const Json kDefaultMaster = Json::object();
    auto master = document.find("master");
    if (!mixer->ReadGroup(master != document.end() ? *master : kDefaultMaster, nullptr, where, error))
        return nullptr;

    if (auto exposed = document.find("exposedParameters"); exposed != document.end()) {
        if (!exposed->is_array()) {
            error = where + ": 'exposedParameters' must be a list";
            return nullptr;
        }
        for (const auto& e : *exposed) {
            // Exactly two fields, both of them the known ones, rules out extra keys. The contains
            // tests come first because indexing a const object by an absent key is undefined.
            if (!e.is_object() || e.size() != 2 || !e.contains("name") || !e.contains("group") ||
                !e["name"].is_string() || !e["group"].is_string()) {
                error = where + ": an exposed parameter is {\"name\": text, \"group\": group path}";
                return nullptr;
            }
            std::string paramName = e["name"].get<std::string>();
            std::string groupPath = e["group"].get<std::string>();
            if (mixer->FindExposed(paramName)) {
                error = where + ": parameter '" + paramName + "' is exposed twice";
                return nullptr;
            }
            auto group = mixer->FindGroup(groupPath);
            if (!group) {
                error = where + ": parameter '" + paramName + "' names no group '" + groupPath + "'";
                return nullptr;
            }
            // Holds a raw pointer on purpose: the shared handle carries ownership of the mixer, so
            // storing it would make the mixer keep itself alive forever. The volume at this moment
            // is remembered for ClearFloat.
            mixer->_exposed.push_back(Exposed{paramName, group.get(), group->volume()});
        }
    }
    return mixer;
}

// Needs a mixer already owned by a shared_ptr; shared_from_this throws otherwise.
std::shared_ptr<AudioMixerGroup> AudioMixer::Share(AudioMixerGroup* group) {
    // The group lives as long as its mixer; handing out the mixer's ownership keeps it so.
    return group ? std::shared_ptr<AudioMixerGroup>(shared_from_this(), group) : nullptr;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::master() {
    return _groups.empty() ? nullptr : Share(_groups[0].get());
}

// Matches the text anywhere in the path, not just at its start, and returns parents before their
// children. An empty text matches every group.
std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(std::string_view subPath) {
    std::vector<std::shared_ptr<AudioMixerGroup>> out;
    for (auto& g : _groups)
        if (g->path().find(subPath) != std::string::npos) out.push_back(Share(g.get()));
    return out;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view path) {
    // An unowned mixer gives null here instead of letting Share throw.
    for (auto& g : _groups)
        if (g->path() == path) return weak_from_this().expired() ? nullptr : Share(g.get());
    return nullptr;
}

// The pointer leads into _exposed and holds only until that list changes.
const AudioMixer::Exposed* AudioMixer::FindExposed(std::string_view name) const {
    for (auto& e : _exposed)
        if (e.name == name) return &e;
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
    const Exposed* e = FindExposed(name);
    if (!e) {
        Log::Error("Audio mixer '" + _name + "' exposes no parameter '" + std::string(name) + "'");
        return false;
    }
    // The value lives in the group, so two parameters exposing the same group overwrite each
    // other.
    e->group->SetVolume(decibels);
    return true;
}

// Leaves `decibels` untouched when the name is unknown, and logs nothing. The result is the
// group's current volume, including changes made directly on the group.
bool AudioMixer::GetFloat(std::string_view name, float& decibels) const {
    const Exposed* e = FindExposed(name);
    if (!e) return false;
    decibels = e->group->volume();
    return true;
}

bool AudioMixer::ClearFloat(std::string_view name) {
    const Exposed* e = FindExposed(name);
    if (!e) return false;
    // With -6 in the file and a later SetFloat of -20, this goes back to -6.
    e->group->SetVolume(e->authored);
    return true;
}

std::vector<std::string> AudioMixer::exposedParameters() const {
    std::vector<std::string> out;
    for (auto& e : _exposed)
        out.push_back(e.name);
    return out;
}

void FieldCodec<std::shared_ptr<AudioMixerGroup>>::Save(const std::shared_ptr<AudioMixerGroup>& g,
                                                        Json& out) {
    if (!g)
        out = nullptr;
    else
        out = Json{{"mixer", g->audioMixer().path()}, {"group", g->path()}};
}

// A malformed value or an unreadable mixer reports an error and leaves `g` as it was; an unknown
// group path sets it to null.
void FieldCodec<std::shared_ptr<AudioMixerGroup>>::Load(const Json& j, std::shared_ptr<AudioMixerGroup>& g,
                                                        FieldVisitor& v) {
    if (j.is_null()) {
        g.reset();
        return;
    }
    if (!j.is_object() || !j.contains("mixer") || !j.contains("group") || !j["mixer"].is_string() ||
        !j["group"].is_string() || j.size() != 2) {
        v.Error("expected {\"mixer\": path, \"group\": path} or null, got " + detail::Describe(j));
        return;
    }
    std::string error;
    auto mixer = AudioMixer::Load(j["mixer"].get<std::string>(), &error);
    if (!mixer) {
        v.Error(error);
        return;
    }
    std::string group = j["group"].get<std::string>();
    // The handle keeps the mixer alive after the local `mixer` goes out of scope.
    g = mixer->FindGroup(group);
    if (!g) v.Error("mixer '" + mixer->path() + "' has no group '" + group + "'");
}

}  // namespace mg
