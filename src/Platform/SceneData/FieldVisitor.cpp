#include "Platform/SceneData/FieldVisitor.h"

#include <cstdio>

#include "Platform/Core/Scene.h"

namespace mg {

std::string ObjectPathOf(const GameObject& object) {
    std::string scene = object.scene() ? object.scene()->name() : "";
    return scene + ":" + object.transform().Path();
}

void FieldVisitor::Error(const std::string& message) {
    if (!_error.empty()) return;
    if (!_currentField.empty() && message.rfind("field '", 0) != 0)
        _error = "field '" + _currentField + "': " + message;
    else
        _error = message;
}

namespace detail {

std::string Describe(const Json& j) {
    std::string s = j.dump();
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

bool ReadFloats(const Json& j, float* out, int n, FieldVisitor& v) {
    if (!j.is_array() || static_cast<int>(j.size()) != n) {
        v.Error("expected a list of " + std::to_string(n) + " numbers, got " + Describe(j));
        return false;
    }
    for (int i = 0; i < n; ++i) {
        if (!j[static_cast<std::size_t>(i)].is_number()) {
            v.Error("expected numbers, got " + Describe(j));
            return false;
        }
    }
    for (int i = 0; i < n; ++i)
        out[i] = j[static_cast<std::size_t>(i)].get<float>();
    return true;
}

}  // namespace detail

void FieldCodec<Color>::Load(const Json& j, Color& c, FieldVisitor& v) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        unsigned r = 0, g = 0, b = 0, a = 255;
        bool ok = false;
        if (s.size() == 7 && s[0] == '#') ok = std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b) == 3;
        if (s.size() == 9 && s[0] == '#')
            ok = std::sscanf(s.c_str() + 1, "%2x%2x%2x%2x", &r, &g, &b, &a) == 4;
        if (!ok) {
            v.Error("expected a colour like \"#RRGGBB\", got " + detail::Describe(j));
            return;
        }
        c = Color{r / 255.f, g / 255.f, b / 255.f, a / 255.f};
        return;
    }
    if (j.is_array() && j.size() == 3) {
        float f[3];
        if (detail::ReadFloats(j, f, 3, v)) c = Color{f[0], f[1], f[2], 1.f};
        return;
    }
    float f[4];
    if (detail::ReadFloats(j, f, 4, v)) c = Color{f[0], f[1], f[2], f[3]};
}

}  // namespace mg
