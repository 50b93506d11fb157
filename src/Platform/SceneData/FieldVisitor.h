#pragma once

#include <array>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "Platform/Core/Color.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/Ref.h"
#include "Platform/SceneData/EnumTraits.h"

namespace mg {

using Json = nlohmann::json;

/// Finds objects for references while a scene or a tool command is read.
class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;
    virtual GameObject* FindObject(const std::string& path) const = 0;
    /// Runs now, or after every object of the scene exists.
    virtual void Defer(std::function<void()> resolve) = 0;
    /// A reference that could not be resolved.
    virtual void Error(const std::string& message) = 0;
};

/// Path of an object for tools: "Scene:Root/Child".
std::string ObjectPathOf(const GameObject& object);

class FieldVisitor;

/// How a field type moves to and from scene data. Specialise for engine asset types.
template <class T, class Enable = void>
struct FieldCodec;

/// Walks a component's fields: reads them from scene data (Load) or writes them out (Save).
/// `v("_field", _field)` is scene data; `v.State("_field", _field)` is run-time state that
/// tools can read but content may not set.
class FieldVisitor {
public:
    enum class Mode { Load, Save };

    FieldVisitor(Mode mode, Json& data, ReferenceResolver* resolver = nullptr, std::string fieldPrefix = {})
        : _mode(mode), _data(data), _resolver(resolver), _prefix(std::move(fieldPrefix)) {}

    Mode mode() const { return _mode; }
    bool loading() const { return _mode == Mode::Load; }
    /// Allows State fields to be written (tools).
    void AllowState(bool allow) { _allowState = allow; }
    bool stateAllowed() const { return _allowState; }

    template <class T>
    void operator()(const char* name, T& field) {
        Field(name, field, false);
    }
    template <class T>
    void State(const char* name, T& field) {
        Field(name, field, true);
    }

    /// Records the first error; the loader adds the file and object.
    void Error(const std::string& message);
    bool failed() const { return !_error.empty(); }
    const std::string& error() const { return _error; }
    ReferenceResolver* resolver() const { return _resolver; }
    const std::set<std::string>& visited() const { return _visited; }
    const std::string& currentField() const { return _currentField; }

private:
    template <class T>
    void Field(const char* name, T& field, bool state) {
        if (_mode == Mode::Save) {
            _data[name] = FieldCodec<T>::Save(field);
            return;
        }
        if (!_data.is_object()) return;
        auto it = _data.find(name);
        if (it == _data.end()) return;
        _visited.insert(name);
        if (state && !_allowState) {
            Error("field '" + std::string(name) + "' is run-time state, not scene data");
            return;
        }
        std::string previous = _currentField;
        _currentField = _prefix.empty() ? name : _prefix + "." + name;
        FieldCodec<T>::Load(*it, field, *this);
        _currentField = previous;
    }

    Mode _mode;
    Json& _data;
    ReferenceResolver* _resolver;
    bool _allowState = false;
    std::string _error;
    std::string _prefix;
    std::string _currentField;
    std::set<std::string> _visited;
};

namespace detail {
template <class T>
concept Visitable = requires(T t, FieldVisitor& v) {
    t.Visit(v);
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
std::string Describe(const Json& j);
bool ReadFloats(const Json& j, float* out, int n, FieldVisitor& v);
}  // namespace detail

template <>
struct FieldCodec<bool> {
    static Json Save(const bool& b) { return b; }
    static void Load(const Json& j, bool& b, FieldVisitor& v) {
        if (j.is_boolean())
            b = j.get<bool>();
        else
            v.Error("expected true or false, got " + detail::Describe(j));
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static Json Save(const T& x) { return x; }
    static void Load(const Json& j, T& x, FieldVisitor& v) {
        if (j.is_number_integer() || j.is_number_unsigned())
            x = j.get<T>();
        else
            v.Error("expected an integer, got " + detail::Describe(j));
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static Json Save(const T& x) { return x; }
    static void Load(const Json& j, T& x, FieldVisitor& v) {
        if (j.is_number())
            x = j.get<T>();
        else
            v.Error("expected a number, got " + detail::Describe(j));
    }
};

template <>
struct FieldCodec<std::string> {
    static Json Save(const std::string& s) { return s; }
    static void Load(const Json& j, std::string& s, FieldVisitor& v) {
        if (j.is_string())
            s = j.get<std::string>();
        else
            v.Error("expected a string, got " + detail::Describe(j));
    }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static Json Save(const E& e) {
        if constexpr (NamedEnum<E>) {
            auto name = EnumName(e);
            if (!name.empty()) return std::string(name);
        }
        return static_cast<long long>(e);
    }
    static void Load(const Json& j, E& e, FieldVisitor& v) {
        if constexpr (NamedEnum<E>) {
            if (j.is_string()) {
                if (auto value = EnumFromName<E>(j.get<std::string>()))
                    e = *value;
                else
                    v.Error("unknown member '" + j.get<std::string>() + "'");
                return;
            }
        }
        if (j.is_number_integer())
            e = static_cast<E>(j.get<long long>());
        else
            v.Error("expected a member name, got " + detail::Describe(j));
    }
};

template <>
struct FieldCodec<Vector2> {
    static Json Save(const Vector2& x) { return Json::array({x.x, x.y}); }
    static void Load(const Json& j, Vector2& x, FieldVisitor& v) { detail::ReadFloats(j, &x.x, 2, v); }
};
template <>
struct FieldCodec<Vector3> {
    static Json Save(const Vector3& x) { return Json::array({x.x, x.y, x.z}); }
    static void Load(const Json& j, Vector3& x, FieldVisitor& v) { detail::ReadFloats(j, &x.x, 3, v); }
};
template <>
struct FieldCodec<Vector4> {
    static Json Save(const Vector4& x) { return Json::array({x.x, x.y, x.z, x.w}); }
    static void Load(const Json& j, Vector4& x, FieldVisitor& v) { detail::ReadFloats(j, &x.x, 4, v); }
};
/// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quaternion> {
    static Json Save(const Quaternion& q) { return FieldCodec<Vector3>::Save(Math::EulerAngles(q)); }
    static void Load(const Json& j, Quaternion& q, FieldVisitor& v) {
        Vector3 e{0.f};
        if (detail::ReadFloats(j, &e.x, 3, v)) q = Math::Euler(e);
    }
};
/// Colours are [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
    static Json Save(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
    static void Load(const Json& j, Color& c, FieldVisitor& v);
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static Json Save(const std::vector<T>& xs) {
        Json out = Json::array();
        for (auto& x : xs)
            out.push_back(FieldCodec<T>::Save(x));
        return out;
    }
    static void Load(const Json& j, std::vector<T>& xs, FieldVisitor& v) {
        if (!j.is_array()) {
            v.Error("expected a list, got " + detail::Describe(j));
            return;
        }
        xs.clear();
        xs.resize(j.size());
        for (std::size_t i = 0; i < j.size() && !v.failed(); ++i)
            FieldCodec<T>::Load(j[i], xs[i], v);
    }
};

template <class T, std::size_t N>
struct FieldCodec<std::array<T, N>> {
    static Json Save(const std::array<T, N>& xs) {
        Json out = Json::array();
        for (auto& x : xs)
            out.push_back(FieldCodec<T>::Save(x));
        return out;
    }
    static void Load(const Json& j, std::array<T, N>& xs, FieldVisitor& v) {
        if (!j.is_array() || j.size() != N) {
            v.Error("expected a list of " + std::to_string(N) + ", got " + detail::Describe(j));
            return;
        }
        for (std::size_t i = 0; i < N && !v.failed(); ++i)
            FieldCodec<T>::Load(j[i], xs[i], v);
    }
};

/// References are object paths within the scene (or "Scene:Path" from tools), or null.
template <class T>
struct FieldCodec<Ref<T>> {
    static Json Save(const Ref<T>& r) {
        T* t = r.Get();
        if (!t) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>)
            return ObjectPathOf(*t);
        else
            return ObjectPathOf(t->gameObject());
    }
    static void Load(const Json& j, Ref<T>& r, FieldVisitor& v) {
        if (j.is_null()) {
            r.Reset();
            return;
        }
        if (!j.is_string()) {
            v.Error("expected an object path or null, got " + detail::Describe(j));
            return;
        }
        ReferenceResolver* resolver = v.resolver();
        if (!resolver) {
            v.Error("references cannot be read here");
            return;
        }
        std::string path = j.get<std::string>();
        Ref<T>* target = &r;
        std::string field = v.currentField();
        resolver->Defer([resolver, path, target, field]() {
            GameObject* g = resolver->FindObject(path);
            if (!g) {
                resolver->Error("field '" + field + "': no object at path '" + path + "'");
                return;
            }
            T* found = nullptr;
            if constexpr (std::is_same_v<T, GameObject>)
                found = g;
            else
                found = g->GetComponent<T>();
            if (!found) {
                resolver->Error("field '" + field + "': object '" + path + "' has no " + TypeLabel());
                return;
            }
            target->Reset(found);
        });
    }
    static std::string TypeLabel() {
        if constexpr (requires { T::kTypeName; })
            return std::string(T::kTypeName);
        else
            return "component of the needed type";
    }
};

/// Plain records with their own Visit are nested objects.
template <detail::Visitable T>
struct FieldCodec<T, std::enable_if_t<!std::is_base_of_v<Component, T>>> {
    static Json Save(const T& x) {
        Json out = Json::object();
        FieldVisitor v(FieldVisitor::Mode::Save, out);
        const_cast<T&>(x).Visit(v);
        return out;
    }
    static void Load(const Json& j, T& x, FieldVisitor& outer) {
        if (!j.is_object()) {
            outer.Error("expected an object, got " + detail::Describe(j));
            return;
        }
        Json copy = j;
        FieldVisitor v(FieldVisitor::Mode::Load, copy, outer.resolver(), outer.currentField());
        v.AllowState(outer.stateAllowed());
        x.Visit(v);
        if (v.failed()) {
            outer.Error(v.error());
            return;
        }
        for (auto& [key, value] : j.items())
            if (!v.visited().count(key)) {
                outer.Error("unknown field '" + key + "'");
                return;
            }
    }
};

}  // namespace mg
