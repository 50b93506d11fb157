#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// One driver line, read and checked: the command's name and its arguments.
struct ScriptCommand {
    std::string name;
    nlohmann::json args;
};

/// Turns a driver line into a checked command, or into one line of error text. Knows the shape of
/// every command the driver offers (argument names, types and ranges), so a handler reads its
/// arguments without checking them again. Needs nothing of the engine. Never throws.
class ScriptCommandParser {
public:
    /// Lists and objects may nest this deep in a line; deeper text is refused before it is parsed.
    static constexpr int kMaxDepth = 64;
    /// Output lines (scene trees) may nest deeper than commands, but not without end.
    static constexpr int kMaxPrintDepth = 1024;

    enum class Kind { Int, Float, Number, String, Bool, Any };
    struct Arg {
        std::string name;
        Kind kind = Kind::Any;
        bool required = true;
        double min = 0.0;  // Int, Float and Number only; min == max means the type's whole range
        double max = 0.0;
        std::vector<std::string> oneOf = {};  // String only; empty allows any text
    };
    /// A further check over the whole command; returns the error or an empty string.
    using Check = std::function<std::string(const nlohmann::json& args)>;

    /// Knows the driver's own commands.
    ScriptCommandParser();

    /// Adds or replaces the shape of a command.
    void Define(const std::string& name, std::vector<Arg> args, Check check = nullptr);
    bool Knows(const std::string& name) const { return _shapes.count(name) > 0; }

    /// Reads one line; false with `error` set when it is not a well-formed, known command. A command
    /// nobody defined passes when `allowUndefined` holds (its handler checks its own arguments).
    bool Parse(std::string_view line, ScriptCommand& out, std::string& error,
               bool allowUndefined = false) const;

    /// Parses JSON text with the depth guard; every library error becomes `error`.
    static bool ParseJson(std::string_view text, nlohmann::json& out, std::string& error);
    /// How deeply lists and objects nest in `value`, counting up to `limit` + 1 at most. Walks
    /// without recursion, so a value built by hand cannot overflow the stack here.
    static int Depth(const nlohmann::json& value, int limit = kMaxDepth);
    /// One output line; a value nested deeper than the guard is replaced by an error line.
    static std::string Print(const nlohmann::json& line);

    /// Whole numbers in [lo, hi], given as integers or as floats with no fraction.
    static std::optional<long long> Integer(const nlohmann::json& value, long long lo, long long hi);
    /// A short rendering of a value for error lines, never more than about 40 characters.
    static std::string Describe(const nlohmann::json& value);
    /// The one-line error for a command nobody knows; the name is cut to 40 bytes and escaped.
    static std::string UnknownCommand(const std::string& name);
    /// A number a float holds as a finite value.
    static std::optional<float> Float(const nlohmann::json& value);

private:
    struct Shape {
        std::vector<Arg> args;
        Check check;
    };
    static std::string CheckArg(const Arg& arg, const nlohmann::json& value);

    std::map<std::string, Shape> _shapes;
};
