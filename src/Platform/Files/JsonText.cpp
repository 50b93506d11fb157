/*
 * Puts limits around the JSON library: ReadFile gets text from Files and hands it to Parse, which
 * measures nesting before the library sees the text and turns its exceptions into messages. Float
 * and Describe bring single values out within bounds.
 */
#include "Platform/Files/JsonText.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "Platform/Files/Files.h"

namespace mg {
namespace {

/// The library's messages start with "[json.exception.parse_error.101] "; the rest is the reason.
std::string JsonReason(const nlohmann::json::exception& e) {
    std::string what = e.what();
    // Text without the expected prefix or its closing bracket is kept whole.
    if (what.rfind("[json.exception.", 0) == 0) {
        auto close = what.find("] ");
        if (close != std::string::npos) what = what.substr(close + 2);
    }
    return what;
}

}  // namespace

int JsonText::NestingDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // A backslash shields one following character, so the quote in \" does not end the
            // string and brackets after it stay uncounted.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            // Stops at the first level too many: "[[[[" with a limit of 2 returns 3.
            if (deepest > limit) return deepest;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Surplus closing brackets are ignored here and left for the parser to report.
            --depth;
        }
    }
    return deepest;
}

bool JsonText::Parse(std::string_view text, Json& out, std::string& error, int maxDepth) {
    if (NestingDepth(text, maxDepth) > maxDepth) {
        error = "lists and objects nest deeper than " + std::to_string(maxDepth) + " levels";
        return false;
    }
    // Parsing into a local keeps `out` untouched when the library throws. out_of_range derives
    // from the general exception, so its handler must come first.
    try {
        Json parsed = Json::parse(text);
        out = std::move(parsed);
    } catch (const Json::out_of_range& e) {
        // "number overflow parsing '1e400'": beyond what a double holds.
        error = "number out of range: " + JsonReason(e);
        return false;
    } catch (const Json::exception& e) {
        error = "not valid JSON: " + JsonReason(e);
        return false;
    }
    return true;
}

bool JsonText::ReadFile(const std::filesystem::path& file, Json& out, std::string& error) {
    std::string why;
    auto text = Files::ReadFile(file, &why);
    if (!text) {
        // Already names the file, unlike the messages from Parse, which get the path added below.
        error = why;
        return false;
    }
    if (!Parse(*text, out, why)) {
        error = file.string() + ": " + why;
        return false;
    }
    return true;
}

std::optional<float> JsonText::Float(const Json& value) {
    if (!value.is_number()) return std::nullopt;
    double d = value.get<double>();
    // Compared as doubles before the cast, since converting a value beyond float's range is
    // undefined: 1e39 is refused.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return std::nullopt;
    return static_cast<float>(d);
}

std::string JsonText::Describe(const Json& value) {
    // Bytes that are not UTF-8 (possible in values built by tools) are shown replaced, not thrown.
    std::string s = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    // 37 bytes plus three dots make 40; a text of exactly 40 stays whole.
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

}  // namespace mg
