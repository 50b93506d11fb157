#include "Platform/Animation/AnimationJson.h"

#include "Platform/Files/Files.h"

namespace mg {

std::filesystem::path AnimationJson::Resolve(const std::string& path) {
    std::filesystem::path p(path);
    if (p.is_absolute()) return p;
    return Files::ContentPath() / p;
}

bool AnimationJson::ReadFile(const std::filesystem::path& file, Json& out, std::string& error) {
    auto text = Files::ReadFile(file, &error);
    if (!text) return false;
    try {
        out = Json::parse(*text);
    } catch (const Json::parse_error& e) {
        error = "'" + file.string() + "' is not valid JSON: " + e.what();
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
    if (!it->is_number()) {
        error = where + ": '" + key + "' must be a number";
        return false;
    }
    out = it->get<float>();
    return true;
}

bool AnimationJson::Int(const Json& object, const char* key, int& out, const std::string& where,
                        std::string& error) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_number_integer()) {
        error = where + ": '" + key + "' must be an integer";
        return false;
    }
    out = it->get<int>();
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

bool AnimationJson::Vec3(const Json& value, Vector3& out, const std::string& where, std::string& error) {
    if (!value.is_array() || value.size() != 3 || !value[0].is_number() || !value[1].is_number() ||
        !value[2].is_number()) {
        error = where + ": expected a list of three numbers";
        return false;
    }
    out = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
    return true;
}

}  // namespace mg
