#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "Platform/Core/Math.h"
#include "Platform/Files/JsonText.h"

namespace mg {

/// Reading helpers shared by the clip and controller files. Each returns false and fills
/// `error` (naming `where`) instead of throwing, so a bad file never takes the game down.
class AnimationJson {
public:
    using Json = mg::Json;

    /// An absolute path stays as it is; anything else is under the content folder.
    static std::filesystem::path Resolve(const std::string& path);
    static bool ReadFile(const std::filesystem::path& file, Json& out, std::string& error);

    /// Fails on a key not in `allowed`: a misspelt key must not be silently ignored.
    static bool CheckKeys(const Json& object, std::initializer_list<std::string_view> allowed,
                          const std::string& where, std::string& error);
    static bool Float(const Json& object, const char* key, float& out, const std::string& where,
                      std::string& error);
    static bool Int(const Json& object, const char* key, int& out, const std::string& where,
                    std::string& error);
    static bool Bool(const Json& object, const char* key, bool& out, const std::string& where,
                     std::string& error);
    static bool String(const Json& object, const char* key, std::string& out, const std::string& where,
                       std::string& error);
    /// A list of three numbers.
    static bool Vec3(const Json& value, Vector3& out, const std::string& where, std::string& error);
};

}  // namespace mg
