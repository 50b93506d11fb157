#pragma once

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace mg {

using Json = nlohmann::json;

/// Reads JSON from files and text that come from outside the program (content, saves, tool
/// lines). Nothing here throws: every error of the JSON library becomes one line of text.
class JsonText {
public:
    /// Lists and objects may nest this deep; deeper text is refused before it is parsed, as the
    /// library and everything that walks a document recurse once per level.
    static constexpr int kMaxDepth = 256;

    /// Parses `text` into `out`. On failure `out` is untouched and `error` says why
    /// ("not valid JSON: ...", "number out of range: ...", "lists and objects nest deeper than ...").
    static bool Parse(std::string_view text, Json& out, std::string& error, int maxDepth = kMaxDepth);
    /// Reads and parses a file; `error` begins with the file's path.
    static bool ReadFile(const std::filesystem::path& file, Json& out, std::string& error);

    /// How deeply lists and objects nest in `text` (0 for a plain value), counting up to
    /// `limit` + 1 at most; strings are skipped, so brackets inside them do not count.
    static int NestingDepth(std::string_view text, int limit = kMaxDepth);

    /// A number that a float holds as a finite value; nullopt for anything else.
    static std::optional<float> Float(const Json& value);
    /// A short rendering of a value for error lines, never more than about 40 characters.
    static std::string Describe(const Json& value);
};

}  // namespace mg
