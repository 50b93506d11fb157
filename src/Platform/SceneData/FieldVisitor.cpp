/*
 * Moves fields between C++ values and JSON. The visitor finds or creates the JSON value for a
 * field, and the codecs convert it with the helpers here. A load helper that meets bad input
 * reports it to the visitor, which keeps the first message, and leaves its output untouched.
 * Nested records get a visitor of their own, whose error is handed outward.
 */
#include "Platform/SceneData/FieldVisitor.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "Platform/Core/Scene.h"

namespace mg {

// An object in no scene still gets the colon, with nothing before it.
std::string ObjectPathOf(const GameObject& object) {
    std::string scene = object.scene() ? object.scene()->name() : "";
    return scene + ":" + object.transform().Path();
}

// A message that already starts with a field name comes from a nested visitor and holds the full
// path, so it is not wrapped again: a bad "size" inside "box" reads "field 'box.size': ...".
void FieldVisitor::Error(const std::string& message) {
    if (!_error.empty()) return;
    if (!_currentField.empty() && message.rfind("field '", 0) != 0)
        _error = "field '" + _currentField + "': " + message;
    else
        _error = message;
}

Json& FieldVisitor::SaveSlot(const char* name) {
    Json& slot = _data[name];
    // Clears any value the key already had before the codec writes.
    slot = nullptr;
    return slot;
}

// A missing field is not an error: null makes the caller skip the codec, and the member keeps its
// present value.
const Json* FieldVisitor::BeginLoad(const char* name, bool state) {
    if (!_data.is_object()) return nullptr;
    auto it = _data.find(name);
    if (it == _data.end()) return nullptr;
    // LoadRecord compares the record's keys with this set to find unknown ones.
    _visited.insert(name);
    if (state && !_allowState) {
        Error("field '" + std::string(name) + "' is run-time state, not scene data");
        return nullptr;
    }
    return &*it;
}

namespace detail {

std::string Describe(const Json& j) {
    return JsonText::Describe(j);
}

bool ReadFloats(const Json& j, float* out, int n, FieldVisitor& v) {
    if (!j.is_array() || static_cast<int>(j.size()) != n) {
        v.Error("expected a list of " + std::to_string(n) + " numbers, got " + Describe(j));
        return false;
    }
    // Values are gathered here first, so a bad third number does not leave the first two in the
    // output. The buffer limits n to 4.
    float values[4] = {};
    for (int i = 0; i < n; ++i) {
        const Json& x = j[static_cast<std::size_t>(i)];
        auto f = JsonText::Float(x);
        if (!f) {
            v.Error(x.is_number() ? "number out of range in " + Describe(j)
                                  : "expected numbers, got " + Describe(j));
            return false;
        }
        values[i] = *f;
    }
    for (int i = 0; i < n; ++i)
        out[i] = values[i];
    return true;
}

void WriteFloats(Json& out, const float* values, int n) {
    out = Json::array();
    for (int i = 0; i < n; ++i)
        out.push_back(values[i]);
}

bool IsNull(const Json& j) {
    return j.is_null();
}

const std::string* AsString(const Json& j) {
    return j.get_ptr<const std::string*>();
}

std::optional<std::size_t> ListSize(const Json& j) {
    if (!j.is_array()) return std::nullopt;
    return j.size();
}

const Json& Element(const Json& list, std::size_t i) {
    return list[i];
}

void MakeList(Json& out) {
    out = Json::array();
}

void MakeObject(Json& out) {
    out = Json::object();
}

// The reference holds only until the list grows again, so fill the slot before appending the next.
Json& Append(Json& out) {
    out.push_back(nullptr);
    return out.back();
}

void SetNull(Json& out) {
    out = nullptr;
}
void SetBool(Json& out, bool b) {
    out = b;
}
void SetSigned(Json& out, long long x) {
    out = x;
}
void SetUnsigned(Json& out, unsigned long long x) {
    out = x;
}
void SetDouble(Json& out, double x) {
    out = x;
}
void SetString(Json& out, std::string s) {
    out = std::move(s);
}

bool LoadBool(const Json& j, FieldVisitor& v, bool& out) {
    if (!j.is_boolean()) {
        v.Error("expected true or false, got " + Describe(j));
        return false;
    }
    out = j.get<bool>();
    return true;
}

namespace {
std::string RangeError(const Json& j, long long lo, unsigned long long hi) {
    return "expected an integer from " + std::to_string(lo) + " to " + std::to_string(hi) + ", got " +
           Describe(j);
}
}  // namespace

bool LoadSigned(const Json& j, long long lo, long long hi, FieldVisitor& v, long long& out) {
    // The parser stores non-negative integers as unsigned. They are compared before the cast,
    // since 2^63 would turn negative as a long long and pass the upper check. Only hi is tested
    // here, so lo must be zero or less and hi not negative, as a type's own limits are.
    if (j.is_number_unsigned()) {
        auto u = j.get<unsigned long long>();
        if (u > static_cast<unsigned long long>(hi)) {
            v.Error(RangeError(j, lo, static_cast<unsigned long long>(hi)));
            return false;
        }
        out = static_cast<long long>(u);
        return true;
    }
    // A number written as 3.0 is stored as floating point and is refused here.
    if (!j.is_number_integer()) {
        v.Error("expected an integer, got " + Describe(j));
        return false;
    }
    auto n = j.get<long long>();
    if (n < lo || n > hi) {
        v.Error(RangeError(j, lo, static_cast<unsigned long long>(hi)));
        return false;
    }
    out = n;
    return true;
}

bool LoadUnsigned(const Json& j, unsigned long long hi, FieldVisitor& v, unsigned long long& out) {
    if (!j.is_number_integer()) {
        v.Error("expected an integer, got " + Describe(j));
        return false;
    }
    // Parsed integers that are not stored as unsigned are negative, so -1 gets the range message.
    if (!j.is_number_unsigned() || j.get<unsigned long long>() > hi) {
        v.Error(RangeError(j, 0, hi));
        return false;
    }
    out = j.get<unsigned long long>();
    return true;
}

bool LoadNumber(const Json& j, double limit, FieldVisitor& v, double& out) {
    if (!j.is_number()) {
        v.Error("expected a number, got " + Describe(j));
        return false;
    }
    double d = j.get<double>();
    // Checked while still a double: 1e39 does not fit a float, whose largest value is about
    // 3.4e38, and narrowing it would be undefined.
    if (!std::isfinite(d) || std::fabs(d) > limit) {
        v.Error("number out of range: " + Describe(j));
        return false;
    }
    out = d;
    return true;
}

bool LoadString(const Json& j, const char* what, FieldVisitor& v, std::string& out) {
    const std::string* s = AsString(j);
    if (!s) {
        v.Error(std::string("expected ") + what + ", got " + Describe(j));
        return false;
    }
    out = *s;
    return true;
}

// The inner visitor takes over the resolver, the state permission and the current field as its
// path prefix, so nested fields follow the same rules as the outer ones.
void LoadRecord(const Json& j, FieldVisitor& outer, const std::function<void(FieldVisitor&)>& visit) {
    if (!j.is_object()) {
        outer.Error("expected an object, got " + Describe(j));
        return;
    }
    // A loading visitor only reads its data.
    FieldVisitor v(FieldVisitor::Mode::Load, const_cast<Json&>(j), outer.resolver(), outer.currentField());
    v.AllowState(outer.stateAllowed());
    visit(v);
    if (v.failed()) {
        outer.Error(v.error());
        return;
    }
    // Without this check a misspelt key would be ignored and its field would quietly keep its old
    // value.
    for (auto& [key, value] : j.items())
        if (!v.visited().count(key)) {
            outer.Error("unknown field '" + key + "'");
            return;
        }
}

void SaveRecord(Json& out, const std::function<void(FieldVisitor&)>& visit) {
    // A record that visits no fields is still written as an empty object, not null.
    out = Json::object();
    FieldVisitor v(FieldVisitor::Mode::Save, out);
    visit(v);
}

}  // namespace detail

void FieldCodec<Color>::Save(const Color& c, Json& out) {
    out = Json::array({c.r, c.g, c.b, c.a});
}

void FieldCodec<Color>::Load(const Json& j, Color& c, FieldVisitor& v) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // Alpha starts at 255, so the six-digit form is opaque: "#FF8000" reads 255, 128, 0 and
        // becomes about {1, 0.5, 0, 1}.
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
    // Every remaining kind of value ends here too, so a list of two numbers or a boolean fails
    // with the message asking for 4 numbers.
    float f[4];
    if (detail::ReadFloats(j, f, 4, v)) c = Color{f[0], f[1], f[2], f[3]};
}

}  // namespace mg
