/*
 * Takes JSON command lines, runs a handler for each and answers on one output stream, where log
 * lines and scene events are mixed in. A line goes from Run to Execute, through the parser, to a
 * handler in _commands; handlers answer through Result or Error, and both end in Emit, which
 * stamps the frame number. Game time advances through RunFrames, so commands that don't call it
 * act between frames. Bad input gives an error line and the stream goes on; an engine failure, a
 * quit request or the quit command ends it.
 */
#include "App/ScriptDriver.h"

#include "App/AnalyticsCommands.h"
#include "App/AudioCommands.h"
#include "App/GameRecording.h"
#include "App/InputCommands.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <iostream>

#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/SceneData/SceneLoader.h"
#include "Platform/UI/UISystem.h"

using nlohmann::json;

// The sink and both subscriptions capture this, so the driver must stay at one address while they
// live. Built before the runtime starts, it also catches the log lines and scene loads of the
// start itself.
ScriptDriver::ScriptDriver(GameRuntime& runtime, std::ostream& out, float frameTime)
    : _runtime(runtime), _out(out), _frameTime(frameTime) {
    _logSink = mg::Log::AddSink([this](const mg::LogLine& line) {
        Emit({{"type", "log"}, {"level", mg::LogLevelName(line.level)}, {"msg", line.message}});
    });
    // The store opened before this sink existed; its complaints belong in the stream all the same.
    if (mg::PreferencesStore* store = mg::Preferences::Current())
        for (const mg::LogLine& line : store->OpeningLog())
            Emit({{"type", "log"}, {"level", mg::LogLevelName(line.level)}, {"msg", line.message}});
    auto& scenes = _runtime.engine().scenes();
    _loaded = scenes.sceneLoaded.Subscribe([this](mg::Scene& s, mg::LoadSceneMode) {
        Emit({{"type", "scene"}, {"event", "loaded"}, {"name", s.name()}});
    });
    _unloaded = scenes.sceneUnloaded.Subscribe([this](mg::Scene& s) {
        Emit({{"type", "scene"}, {"event", "unloaded"}, {"name", s.name()}});
    });
    // AddCommand assigns by name, so the last one to add a name wins: the three installers below
    // could replace a built-in, and a host adding commands later could replace theirs.
    AddBuiltins();
    InstallAnalyticsOutput(*this);
    InstallInputCommands(*this);
    InstallAudioCommands(*this);
}

// The sink's lambda holds this; left in the log, it would write through a dead driver at the next
// log line.
ScriptDriver::~ScriptDriver() {
    mg::Log::RemoveSink(_logSink);
}

// Puts the current frame number in first and copies the line's fields over it, so a line with its
// own "frame" keeps it. The json type sorts its keys, so the order they are added in doesn't show
// in the output.
void ScriptDriver::Emit(json line) {
    json out = {{"frame", mg::Time::frameCount()}};
    for (auto& [k, v] : line.items())
        out[k] = v;
    // Log and scene lines are left out, so lastResult still holds a command's answer when other
    // lines follow it. Indexing adds a null "type" to a line that has none.
    if (out["type"] == "result" || out["type"] == "error") _lastResult = out;
    _out << ScriptCommandParser::Print(out) << "\n";
    // Flushed line by line, so a program reading through a pipe gets an answer before it sends its
    // next command.
    _out.flush();
}

// The fields are copied last, so one called "type" or "cmd" would replace the standard entry; the
// first would also keep the line out of _lastResult.
void ScriptDriver::Result(const std::string& cmd, json fields) {
    json line = {{"type", "result"}, {"cmd", cmd}};
    for (auto& [k, v] : fields.items())
        line[k] = v;
    Emit(line);
}

void ScriptDriver::Error(const std::string& message) {
    Emit({{"type", "error"}, {"msg", message}});
}

bool ScriptDriver::failed() const {
    return _runtime.engine().failed();
}

// Failure and quit are tested before each frame, so a long run stops at the frame that raised
// them. A count of zero or less runs nothing.
void ScriptDriver::RunFrames(int n) {
    for (int i = 0; i < n && !_runtime.engine().failed() && !_runtime.engine().quitRequested(); ++i)
        _runtime.Frame(_frameTime);
}

// Returns 2 when the engine has failed and 0 otherwise, also when commands gave error lines: a
// script's author has to read the output to see those.
int ScriptDriver::Run(std::istream& in) {
    std::string line;
    while (!_quit && std::getline(in, line)) {
        // A comment needs its # in the first column; with a space before it, the line goes to the
        // parser as a command.
        if (line.empty() || line[0] == '#') continue;
        Execute(line);
        // Tested before the quit request, so a run that both failed and asked to quit still
        // returns 2.
        if (_runtime.engine().failed()) {
            Error(_runtime.engine().failure());
            return 2;
        }
        if (_runtime.engine().quitRequested()) break;
    }
    return 0;
}

// A refused or unknown command returns true as well, since the result says whether to read on, not
// whether the command worked.
bool ScriptDriver::Execute(const std::string& line) {
    ScriptCommand command;
    std::string error;
    // A command a host added without a shape checks its own arguments.
    if (!_parser.Parse(line, command, error, true)) {
        Error(error);
        return true;
    }
    const std::string& name = command.name;
    // The parser lets undefined names through here, so this lookup is what decides that a command
    // is unknown.
    auto it = _commands.find(name);
    if (it == _commands.end()) {
        Error(ScriptCommandParser::UnknownCommand(name));
        return true;
    }
    // The catch sits inside the closure, so a json error in a handler becomes an error line in the
    // same way with and without a recording. Exceptions of other kinds pass through.
    auto run = [&] {
        try {
            it->second(command.args);
        } catch (const json::exception& e) {
            Error("bad arguments for '" + name + "': " + e.what());
        }
    };
    // A recorded run keeps the line, to run it again in its place when replayed.
    if (GameRecording* recording = _runtime.recording())
        recording->Command(line, run);
    else
        run();
    return !_quit;
}

// The type of the value now in the field picks the rule. Fields holding text, a bool, null, a list
// or an object have no rule here and are left to WriteField.
std::string ScriptDriver::CheckSetValue(const std::string& field, const json& current, const json& value) {
    // A field named for a position in a list is never negative; the list's length is checked
    // where the index is used.
    bool index = field.size() >= 5 && (field.ends_with("Index") || field.ends_with("index"));
    // is_number comes first because get<double> throws on text. For example, -1 for "slotIndex" is
    // refused here, while "abc" falls through to the type checks below.
    if (index && value.is_number() && value.get<double>() < 0)
        return "an index cannot be negative, got " + ScriptCommandParser::Describe(value);
    if (current.is_number_unsigned() && !ScriptCommandParser::Integer(value, 0, LLONG_MAX))
        return "expected a whole number of at least 0, got " + ScriptCommandParser::Describe(value);
    // is_number_integer is also true for unsigned values, so they are excluded here; otherwise an
    // unsigned field would be held to an int's range too.
    if (current.is_number_integer() && !current.is_number_unsigned() &&
        !ScriptCommandParser::Integer(value, INT_MIN, INT_MAX))
        return "expected a whole number within an int's range, got " + ScriptCommandParser::Describe(value);
    // A double can be finite and still too large: 1e39 is refused, as a float ends near 3.4e38.
    if (current.is_number_float() && !ScriptCommandParser::Float(value))
        return "expected a finite number a float can hold, got " + ScriptCommandParser::Describe(value);
    return {};
}

// The wider search runs only when the plain one finds nothing, so a match from the first is
// preferred.
mg::Component* ScriptDriver::FindComponent(const std::string& type) const {
    auto& e = _runtime.engine();
    if (auto* c = e.FindFirstByTypeName(type)) return c;
    return e.FindFirstByTypeName(type, true);
}

// Writes the error line itself, so a caller just returns on false. The split is at the first dot:
// "A.b.c" gives type "A" and field "b.c".
bool ScriptDriver::SplitRef(const json& command, std::string& type, std::string& field) {
    if (!command.contains("ref") || !command["ref"].is_string()) {
        Error("the command needs \"ref\": \"Type.field\"");
        return false;
    }
    std::string ref = command["ref"].get<std::string>();
    auto dot = ref.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == ref.size()) {
        Error("\"ref\" must look like Type.field, got '" + ref + "'");
        return false;
    }
    type = ref.substr(0, dot);
    field = ref.substr(dot + 1);
    return true;
}

// Splits at the first colon: "SC_MainMenu:ChapterSelect/Window" looks for "ChapterSelect/Window"
// in the scene SC_MainMenu. A missing colon and an unknown scene both give null.
mg::GameObject* ScriptDriver::FindObjectPath(const std::string& path) const {
    auto colon = path.find(':');
    if (colon == std::string::npos) return nullptr;
    auto& scenes = _runtime.engine().scenes();
    std::string sceneName = path.substr(0, colon);
    mg::Scene* s = sceneName == "DontDestroyOnLoad" ? &scenes.DontDestroyOnLoadScene()
                                                    : scenes.GetSceneByName(sceneName);
    return s ? s->FindObject(path.substr(colon + 1)) : nullptr;
}

// Null means there is no such scene, while a scene without objects gives an empty list; the tree
// command relies on the difference.
json ScriptDriver::Tree(const std::string& sceneName) const {
    auto& scenes = _runtime.engine().scenes();
    mg::Scene* s = sceneName == "DontDestroyOnLoad" ? &scenes.DontDestroyOnLoadScene()
                                                    : scenes.GetSceneByName(sceneName);
    if (!s) return nullptr;
    // A std::function, because the lambda has to call itself by name. Each level of objects nests
    // two levels of JSON, the object and its list of children, so a chain of somewhat over 500
    // objects reaches the printer's limit of 1024.
    std::function<json(mg::GameObject&)> node = [&](mg::GameObject& g) {
        json comps = json::array();
        for (auto& c : g.components())
            comps.push_back(std::string(c->TypeName()));
        json children = json::array();
        for (mg::Transform* t : g.transform().children())
            children.push_back(node(t->gameObject()));
        return json{
            {"name", g.name()}, {"active", g.activeSelf()}, {"components", comps}, {"children", children}};
    };
    json roots = json::array();
    for (auto* g : s->GetRootGameObjects())
        roots.push_back(node(*g));
    return roots;
}

// Handlers read arguments with at() and get(), which throw on a missing key or wrong type; Execute
// turns that into an error line.
void ScriptDriver::AddBuiltins() {
    AddCommand("frames", [this](const json& c) {
        int n = c.at("n").get<int>();
        if (n < 0) return Error("\"n\" must not be negative");
        RunFrames(n);
        Result("frames", {{"n", n}});
    });
    AddCommand("seconds", [this](const json& c) {
        double s = c.at("s").get<double>();
        // The small subtraction absorbs rounding in the division: a quotient of 120.0000004 gives
        // 120 frames, not 121, while 120.5 still rounds up to 121.
        double frames = std::ceil(s / _frameTime - 1e-6);
        // Written as a negated comparison so that NaN is refused too. It must come before the
        // cast, which is undefined for a double outside int's range.
        if (!(frames <= INT_MAX)) return Error("\"s\" asks for more frames than a run can count");
        int n = std::max(0, static_cast<int>(frames));
        RunFrames(n);
        Result("seconds", {{"s", s}, {"frames", n}});
    });
    AddCommand("press", [this](const json& c) {
        mg::GameObject* target = nullptr;
        std::string label;
        if (c.contains("path")) {
            label = c.at("path").get<std::string>();
            target = FindObjectPath(label);
            if (!target) return Error("no object at path '" + label + "'");
        } else {
            std::string type, field;
            if (!SplitRef(c, type, field)) return;
            label = type + "." + field;
            mg::Component* comp = FindComponent(type);
            if (!comp) return Error("no live component of type '" + type + "'");
            bool found = false;
            json value = mg::SceneLoader::ReadField(*comp, field, found);
            if (!found) return Error(type + " has no field '" + field + "'");
            if (!value.is_string()) return Error(label + " holds no widget");
            // The field's value is a path in the same form as the "path" argument, so both ways of
            // naming a target meet in one lookup.
            target = FindObjectPath(value.get<std::string>());
            if (!target) return Error(label + " refers to no live object");
        }
        auto* ui = _runtime.engine().GetSystem<mg::UISystem>();
        mg::Component* handler = ui ? ui->PressWidget(*target) : nullptr;
        // A press counts when the component that took it sits on the target itself; one taken by
        // another object gives "pressed": false, as does a run without a UI system. Neither is an
        // error line.
        bool reached = handler && &handler->gameObject() == target;
        Result("press", {{"target", label}, {"pressed", reached}});
    });
    AddCommand("get", [this](const json& c) {
        std::string type, field;
        if (!SplitRef(c, type, field)) return;
        mg::Component* comp = FindComponent(type);
        if (!comp) return Error("no live component of type '" + type + "'");
        bool found = false;
        json value = mg::SceneLoader::ReadField(*comp, field, found);
        if (!found) return Error(type + " has no field '" + field + "'");
        Result("get", {{"ref", type + "." + field}, {"value", value}});
    });
    AddCommand("set", [this](const json& c) {
        if (_runtime.driverWritesRefused()) return Error("set is refused while the bot plays");
        std::string type, field;
        if (!SplitRef(c, type, field)) return;
        mg::Component* comp = FindComponent(type);
        if (!comp) return Error("no live component of type '" + type + "'");
        bool found = false;
        // Reading first proves that the field exists and gives CheckSetValue the type to check
        // against.
        json current = mg::SceneLoader::ReadField(*comp, field, found);
        if (!found) return Error(type + " has no field '" + field + "'");
        std::string error = CheckSetValue(field, current, c.at("value"));
        if (!error.empty()) return Error(type + "." + field + ": " + error);
        if (!mg::SceneLoader::WriteField(*comp, field, c.at("value"), error)) return Error(error);
        Result("set", {{"ref", type + "." + field}});
    });
    AddCommand("pref.get", [this](const json& c) {
        std::string key = c.at("key").get<std::string>();
        std::string type = c.value("type", std::string("string"));
        json value;
        // A missing key answers null with "present" false, which tells it apart from a stored 0 or
        // empty text.
        if (!mg::Preferences::HasKey(key))
            value = nullptr;
        else if (type == "int")
            value = mg::Preferences::GetInt(key);
        else if (type == "float")
            value = mg::Preferences::GetFloat(key);
        else
            value = mg::Preferences::GetString(key);
        Result("pref.get", {{"key", key}, {"present", mg::Preferences::HasKey(key)}, {"value", value}});
    });
    AddCommand("pref.set", [this](const json& c) {
        if (_runtime.driverWritesRefused()) return Error("pref.set is refused while the bot plays");
        std::string key = c.at("key").get<std::string>();
        std::string type = c.at("type").get<std::string>();
        const json& v = c.at("value");
        // The parser has range-checked the value for its type.
        if (type == "int")
            mg::Preferences::SetInt(key,
                                    static_cast<int>(*ScriptCommandParser::Integer(v, INT_MIN, INT_MAX)));
        else if (type == "float")
            mg::Preferences::SetFloat(key, *ScriptCommandParser::Float(v));
        else
            mg::Preferences::SetString(key, v.get<std::string>());
        Result("pref.set", {{"key", key}});
    });
    AddCommand("pref.delete", [this](const json& c) {
        std::string key = c.at("key").get<std::string>();
        mg::Preferences::DeleteKey(key);
        Result("pref.delete", {{"key", key}});
    });
    AddCommand("state", [this](const json&) {
        auto& scenes = _runtime.engine().scenes();
        mg::Scene* active = scenes.GetActiveScene();
        Result("state", {{"scenes", scenes.LoadedSceneNames()},
                         {"active", active ? json(active->name()) : json(nullptr)},
                         {"timeScale", mg::Time::timeScale()},
                         {"frame", mg::Time::frameCount()}});
    });
    AddCommand("tree", [this](const json& c) {
        std::string scene = c.at("scene").get<std::string>();
        json tree = Tree(scene);
        if (tree.is_null()) return Error("no loaded scene named '" + scene + "'");
        Result("tree", {{"scene", scene}, {"objects", tree}});
    });
    AddCommand("tap", [this](const json& c) {
        auto* ui = _runtime.engine().GetSystem<mg::UISystem>();
        if (ui) ui->Tap({c.at("x").get<float>(), c.at("y").get<float>()});
        Result("tap");
    });
    // Sets a flag and leaves the engine alone: the answer still goes out, then Execute returns
    // false and Run reads no further line.
    AddCommand("quit", [this](const json&) {
        _quit = true;
        Result("quit");
    });
}
