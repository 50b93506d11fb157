#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "App/GameRuntime.h"
#include "App/ScriptCommandParser.h"

/// Drives a headless run from JSON commands, one a line, and writes JSON lines: every
/// log line, scene event and command result.
class ScriptDriver {
public:
    using Handler = std::function<void(const nlohmann::json& command)>;

    ScriptDriver(GameRuntime& runtime, std::ostream& out, float frameTime = 1.f / 60.f);
    ~ScriptDriver();

    /// Runs every command of the stream; returns the process exit code.
    int Run(std::istream& in);
    /// Runs one line; false after "quit".
    bool Execute(const std::string& line);
    /// Other subsystems add commands here (input, audio...).
    void AddCommand(const std::string& name, Handler handler) { _commands[name] = std::move(handler); }

    void Emit(nlohmann::json line);
    /// The last result or error line written (what a command answered).
    const nlohmann::json& lastResult() const { return _lastResult; }
    void Result(const std::string& cmd, nlohmann::json fields = nlohmann::json::object());
    void Error(const std::string& message);
    void RunFrames(int n);
    bool failed() const;
    GameRuntime& runtime() { return _runtime; }
    float frameTime() const { return _frameTime; }
    /// The object at "Scene:Object/Child" ("DontDestroyOnLoad:..." too), or null.
    mg::GameObject* FindObject(const std::string& path) const { return FindObjectPath(path); }

private:
    void AddBuiltins();
    mg::Component* FindComponent(const std::string& type) const;
    bool SplitRef(const nlohmann::json& command, std::string& type, std::string& field);
    mg::GameObject* FindObjectPath(const std::string& path) const;
    nlohmann::json Tree(const std::string& scene) const;
    /// Range checks for a value `set` writes over `current`; empty when it may be written.
    static std::string CheckSetValue(const std::string& field, const nlohmann::json& current,
                                     const nlohmann::json& value);

    GameRuntime& _runtime;
    std::ostream& _out;
    float _frameTime;
    int _logSink = 0;
    bool _quit = false;
    nlohmann::json _lastResult;
    std::map<std::string, Handler> _commands;
    ScriptCommandParser _parser;
    mg::Subscription _loaded;
    mg::Subscription _unloaded;
};
