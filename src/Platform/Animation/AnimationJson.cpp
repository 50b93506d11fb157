/*
 * Finds and parses an animation file, then reads typed fields out of it with an error text that
 * names the spot. The field readers treat a missing key as success and leave `out` alone, so the
 * caller's initial value is the default and required fields are for the caller to check. A value
 * that is present but unsuitable fails, again without touching `out`. CheckKeys should run before
 * them on each object.
 */
#include "Platform/Animation/AnimationJson.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "Platform/Files/Files.h"
#include "Platform/Files/JsonText.h"

namespace mg {

std::filesystem::path AnimationJson::Resolve(const std::string& path) {
    std::filesystem::path p(path);
    if (p.is_absolute()) return p;
    return Files::ContentPath() / p;
}

// The root must be an object because the loaders look fields up by key. `out` may already hold the
// parsed value when a root of another kind makes this return false.
bool AnimationJson::ReadFile(const std::filesystem::path& file, Json& out, std::string& error) {
    auto text = Files::ReadFile(file, &error);
    if (!text) return false;
    std::string why;
    if (!JsonText::Parse(*text, out, why)) {
        error = "'" + file.string() + "': " + why;
        return false;
    }
    if (!out.is_object()) {
        error = "'" + file.string() + "' must hold a JSON object";
        return false;
    }
    return true;
}

bool AnimationJson::CheckKeys(const Json& object, std::initializer_list<std::string_view> allowed,
                              const std::string& where, std::string& error) {
    // A lookup in a non-object finds nothing, so without this test the readers would take every
    // field as absent and report success.
    if (!object.is_object()) {
        error = where + ": expected an object";
        return false;
    }
    for (auto& [key, value] : object.items()) {
        bool known = false;
        for (auto a : allowed)
            known = known || a == key;
        if (!known) {
            error = where + ": unknown field '" + key + "'";
            return false;
        }
    }
    return true;
}

bool AnimationJson::Float(const Json& object, const char* key, float& out, const std::string& where,
                          std::string& error) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    auto value = JsonText::Float(*it);
    if (!value) {
        // A number that was still refused gets the range wording; a string or list gets only the
        // plain one.
        error =
            where + ": '" + key + "' must be a number" + (it->is_number() ? " within a float's range" : "");
        return false;
    }
    out = *value;
    return true;
}

bool AnimationJson::Int(const Json& object, const char* key, int& out, const std::string& where,
                        std::string& error) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    // A huge unsigned value reads back negative as long long; both are out of range.
    long long n = it->is_number_integer() ? it->get<long long>() : 0;
    // 18446744073709551615 reads back as -1, which would pass the range test, so an unsigned value
    // that turned negative is refused first. A fraction such as 2.5 is no integer and fails too,
    // its `n` of 0 being only a filler.
    bool fits = it->is_number_integer() && !(it->is_number_unsigned() && n < 0) &&
                n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
    if (!fits) {
        error = where + ": '" + key + "' must be an integer" +
                (it->is_number_integer() ? " within an int's range" : "");
        return false;
    }
    out = static_cast<int>(n);
    return true;
}

bool AnimationJson::Bool(const Json& object, const char* key, bool& out, const std::string& where,
                         std::string& error) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_boolean()) {
        error = where + ": '" + key + "' must be true or false";
        return false;
    }
    out = it->get<bool>();
    return true;
}

bool AnimationJson::String(const Json& object, const char* key, std::string& out, const std::string& where,
                           std::string& error) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_string()) {
        error = where + ": '" + key + "' must be a string";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

// Takes the value itself, not an object and key, so the caller deals with a missing one. A
// non-list or a wrong count leaves all three parts empty, and the single test below covers every
// failure.
bool AnimationJson::Vec3(const Json& value, Vector3& out, const std::string& where, std::string& error) {
    std::optional<float> xyz[3];
    if (value.is_array() && value.size() == 3)
        for (std::size_t i = 0; i < 3; ++i)
            xyz[i] = JsonText::Float(value[i]);
    if (!xyz[0] || !xyz[1] || !xyz[2]) {
        error = where + ": expected a list of three numbers within a float's range";
        return false;
    }
    out = {*xyz[0], *xyz[1], *xyz[2]};
    return true;
}

}  // namespace mg
