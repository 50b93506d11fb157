/*
 * Checks script command lines before they run and prints reply lines. The constructor fills a
 * table of shapes, one for each command name, with its arguments and an optional extra check.
 * Parse reads the JSON, looks up the shape, refuses unknown arguments, tests each known one with
 * CheckArg and finally runs the extra check. Errors are built as short text quoting the offending
 * value, and Integer and Float turn JSON numbers into C++ ones without overflow.
 */
#include "App/ScriptCommandParser.h"

#include "Platform/Files/JsonText.h"

#include <climits>
#include <cmath>
#include <limits>
#include <utility>

using nlohmann::json;

namespace {

using Arg = ScriptCommandParser::Arg;
using Kind = ScriptCommandParser::Kind;

// Whole bounds are printed without a fraction, so -80 and 20 give "-80..20" and not "-80.0..20.0".
// Below 1e15 a double holds whole numbers exactly, so the cast loses nothing.
std::string Range(double lo, double hi) {
    auto text = [](double d) {
        json j = d;
        if (d == std::trunc(d) && std::fabs(d) < 1e15) j = static_cast<long long>(d);
        return j.dump();
    };
    return text(lo) + ".." + text(hi);
}

// Axes the game reads: the stick (or keys) and the look deltas.
const std::vector<std::string> kAxes = {"Horizontal", "Vertical", "H", "Y"};
constexpr double kMaxLook = 10000.0;  // look deltas are pixels a frame

}  // namespace

// After name and kind an argument lists whether it is required, its lowest and highest value and
// the allowed words. Equal bounds mean no range, which is why the word lists follow `0, 0`.
ScriptCommandParser::ScriptCommandParser() {
    const Arg ref{"ref", Kind::String};
    Define("frames", {{"n", Kind::Int, true, 0, INT_MAX}});
    // The frame count it makes is checked where the frame length is known.
    Define("seconds", {{"s", Kind::Number, true, 0, 1e9}});
    // Each argument is optional by itself, so the extra check demands at least one; giving both is
    // accepted.
    Define("press", {{"path", Kind::String, false}, {"ref", Kind::String, false}}, [](const json& a) {
        return a.contains("path") || a.contains("ref") ? std::string()
                                                       : std::string("the command needs \"path\" or \"ref\"");
    });
    Define("get", {ref});
    Define("set", {ref, {"value", Kind::Any}});
    const std::vector<std::string> types = {"int", "float", "string"};
    Define("pref.get", {{"key", Kind::String}, {"type", Kind::String, false, 0, 0, types}});
    // The value's kind depends on another argument, so it is declared as Any and tested again here
    // by the named type. With "int", 3 and 3.0 pass and 3.5 is refused.
    Define("pref.set",
           {{"key", Kind::String}, {"type", Kind::String, true, 0, 0, types}, {"value", Kind::Any}},
           [](const json& a) {
               const std::string type = a["type"].get<std::string>();
               const json& v = a["value"];
               if (type == "int") return CheckArg({"value", Kind::Int}, v);
               if (type == "float") return CheckArg({"value", Kind::Float}, v);
               return CheckArg({"value", Kind::String}, v);
           });
    Define("pref.delete", {{"key", Kind::String}});
    Define("state", {});
    Define("tree", {{"scene", Kind::String}});
    Define("tap", {{"x", Kind::Float}, {"y", Kind::Float}});
    Define("quit", {});
    // The limit depends on the axis: 1.5 is refused for "Horizontal" and accepted for "H".
    Define("axis", {{"name", Kind::String, true, 0, 0, kAxes}, {"value", Kind::Float}}, [](const json& a) {
        const std::string name = a["name"].get<std::string>();
        // A stick gives -1..1; the look axes take deltas.
        double limit = name == "Horizontal" || name == "Vertical" ? 1.0 : kMaxLook;
        return CheckArg({"value", Kind::Float, true, -limit, limit}, a["value"]);
    });
    Define("touch", {{"x", Kind::Float}, {"y", Kind::Float}});
    Define("drag", {{"dx", Kind::Float}, {"dy", Kind::Float}, {"frames", Kind::Int, false, 1, INT_MAX}});
    Define("analytics", {{"clear", Kind::Bool, false}});
    Define("screenshot", {{"file", Kind::String}});
    Define("mixer", {{"mixer", Kind::String}, {"param", Kind::String}, {"db", Kind::Number, true, -80, 20}});
    Define("distance", {{"path", Kind::String}});
}

// Defining a name again replaces its earlier shape.
void ScriptCommandParser::Define(const std::string& name, std::vector<Arg> args, Check check) {
    _shapes[name] = Shape{std::move(args), std::move(check)};
}

bool ScriptCommandParser::ParseJson(std::string_view text, json& out, std::string& error) {
    // The same guarded parse as every content file: depth first, then every library error.
    return mg::JsonText::Parse(text, out, error, kMaxDepth);
}

// `out` is written only on success; on false it is untouched and `error` says why. With
// `allowUndefined`, a command that has no shape passes with its arguments unchecked.
bool ScriptCommandParser::Parse(std::string_view line, ScriptCommand& out, std::string& error,
                                bool allowUndefined) const {
    json command;
    std::string why;
    if (!ParseJson(line, command, why)) {
        error = "malformed command line: " + why;
        return false;
    }
    // The order matters: the key is looked up in an object alone, and `contains` keeps the `[]`
    // from adding a missing "cmd".
    if (!command.is_object() || !command.contains("cmd") || !command["cmd"].is_string()) {
        error = "a command needs a \"cmd\" string";
        return false;
    }
    std::string name = command["cmd"].get<std::string>();
    // Taken out so that the test for unknown arguments doesn't trip over it, and so that
    // `out.args` holds arguments only.
    command.erase("cmd");
    auto it = _shapes.find(name);
    if (it == _shapes.end()) {
        if (!allowUndefined) {
            error = UnknownCommand(name);
            return false;
        }
    } else {
        const Shape& shape = it->second;
        // A misspelt optional argument would otherwise go unnoticed: "frame" in place of "frames"
        // for `drag` is an error, not a drag of the default length.
        for (auto& [key, value] : command.items()) {
            bool known = false;
            for (const Arg& arg : shape.args)
                known = known || arg.name == key;
            if (!known) {
                error = "'" + name + "' takes no argument " + Describe(json(key));
                return false;
            }
        }
        for (const Arg& arg : shape.args) {
            auto v = command.find(arg.name);
            std::string problem;
            if (v == command.end())
                problem = arg.required ? "needs \"" + arg.name + "\"" : "";
            else
                problem = CheckArg(arg, *v);
            if (!problem.empty()) {
                error = "bad arguments for '" + name + "': " + problem;
                return false;
            }
        }
        // Runs after the single arguments have passed, so a check may read required ones without
        // testing presence or type.
        if (shape.check) {
            std::string problem = shape.check(command);
            if (!problem.empty()) {
                error = "bad arguments for '" + name + "': " + problem;
                return false;
            }
        }
    }
    out.name = std::move(name);
    out.args = std::move(command);
    return true;
}

// Returns an empty string when the value fits, otherwise the text of the problem. A missing
// argument is Parse's business.
std::string ScriptCommandParser::CheckArg(const Arg& arg, const json& value) {
    const std::string label = "\"" + arg.name + "\"";
    bool ranged = arg.min != arg.max;
    switch (arg.kind) {
        case Kind::Int: {
            long long lo = ranged ? static_cast<long long>(arg.min) : INT_MIN;
            long long hi = ranged ? static_cast<long long>(arg.max) : INT_MAX;
            if (!Integer(value, lo, hi))
                return label + " must be a whole number in " + Range(double(lo), double(hi)) + ", got " +
                       Describe(value);
            return {};
        }
        case Kind::Float:
        case Kind::Number: {
            // Float stops at the largest float so that the later narrowing can't overflow: 1e39 is
            // refused as a Float but passes as a Number.
            double limit = arg.kind == Kind::Float ? std::numeric_limits<float>::max()
                                                   : std::numeric_limits<double>::max();
            double lo = ranged ? arg.min : -limit, hi = ranged ? arg.max : limit;
            // `is_number` comes first because `get<double>` throws on a string.
            bool fits = value.is_number() && std::isfinite(value.get<double>()) &&
                        value.get<double>() >= lo && value.get<double>() <= hi;
            if (!fits) {
                std::string range = ranged ? " in " + Range(lo, hi) : std::string(" a float can hold");
                return label + " must be a finite number" + range + ", got " + Describe(value);
            }
            return {};
        }
        case Kind::String: {
            if (!value.is_string()) return label + " must be a string, got " + Describe(value);
            if (arg.oneOf.empty()) return {};
            // Gathers the words during the search, ready for the message if none matches.
            std::string list;
            for (const auto& s : arg.oneOf) {
                if (value.get<std::string>() == s) return {};
                list += (list.empty() ? "" : ", ") + s;
            }
            return label + " must be one of " + list + ", got " + Describe(value);
        }
        case Kind::Bool:
            return value.is_boolean() ? std::string()
                                      : label + " must be true or false, got " + Describe(value);
        case Kind::Any:
            return {};
    }
    return {};
}

// Counts nested arrays and objects: 5 gives 0, [] gives 1 and [[1]] gives 2. It works from a list
// of its own instead of calling itself, so a very deep value can't exhaust the call stack, and it
// gives up as soon as the limit is passed.
int ScriptCommandParser::Depth(const json& value, int limit) {
    std::vector<std::pair<const json*, int>> pending{{&value, 0}};
    int deepest = 0;
    while (!pending.empty()) {
        auto [node, depth] = pending.back();
        pending.pop_back();
        if (!node->is_structured()) continue;
        deepest = std::max(deepest, depth + 1);
        if (deepest > limit) return deepest;
        for (const json& child : *node)
            pending.emplace_back(&child, depth + 1);
    }
    return deepest;
}

// The depth is tested first because `dump` calls itself for each level. A reply that nests too
// deep is replaced by an error line that keeps its frame.
std::string ScriptCommandParser::Print(const json& line) {
    if (Depth(line, kMaxPrintDepth) > kMaxPrintDepth) {
        json error = {{"type", "error"},
                      {"msg", "a reply nests deeper than " + std::to_string(kMaxPrintDepth) + " levels"}};
        if (line.is_object() && line.contains("frame")) error["frame"] = line["frame"];
        return error.dump();
    }
    // Bytes that are not UTF-8 (a field may hold anything) are shown replaced, not thrown.
    return line.dump(-1, ' ', false, json::error_handler_t::replace);
}

// JSON numbers are stored as unsigned, signed or floating point, and each form is tested before it
// is cast. Out of bounds or not whole gives no value.
std::optional<long long> ScriptCommandParser::Integer(const json& value, long long lo, long long hi) {
    // Has to come before the signed test, which is also true for unsigned numbers.
    if (value.is_number_unsigned()) {
        auto u = value.get<unsigned long long>();
        // A larger value would turn negative in the cast: 18446744073709551615 would become -1 and
        // could pass the bounds.
        if (u > static_cast<unsigned long long>(LLONG_MAX)) return std::nullopt;
        long long x = static_cast<long long>(u);
        return x >= lo && x <= hi ? std::optional<long long>(x) : std::nullopt;
    }
    if (value.is_number_integer()) {
        long long x = value.get<long long>();
        return x >= lo && x <= hi ? std::optional<long long>(x) : std::nullopt;
    }
    // Whole numbers written as floats are accepted: 1e3 gives 1000, while 2.5 gives nothing.
    if (value.is_number_float()) {
        double d = value.get<double>();
        // Beyond 2^63 the cast itself would overflow, whatever the bounds.
        if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) >= 9.2e18 ||
            d < static_cast<double>(lo) || d > static_cast<double>(hi))
            return std::nullopt;
        return static_cast<long long>(d);
    }
    return std::nullopt;
}

std::string ScriptCommandParser::UnknownCommand(const std::string& name) {
    // Shown escaped: the name may hold a line break, and an error is one line.
    std::string shown = json(name.substr(0, 40)).dump(-1, ' ', false, json::error_handler_t::replace);
    // Cuts off the double quotes that `dump` puts around the string, since the message has its
    // own.
    return "unknown command '" + shown.substr(1, shown.size() - 2) + "'";
}

// Longer text is cut to 37 characters plus three dots, 40 in all, so a huge value can't flood the
// error line.
std::string ScriptCommandParser::Describe(const json& value) {
    std::string s = value.dump(-1, ' ', false, json::error_handler_t::replace);
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

// Uses the same limit as CheckArg's Float kind, so a value that passed there converts here.
// Precision may still be lost: 0.1 becomes the nearest float.
std::optional<float> ScriptCommandParser::Float(const json& value) {
    if (!value.is_number()) return std::nullopt;
    double d = value.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return std::nullopt;
    return static_cast<float>(d);
}
