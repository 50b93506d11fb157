#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "Platform/Core/Color.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/Ref.h"
#include "Platform/Files/JsonText.h"
#include "Platform/SceneData/EnumTraits.h"

// Only the forward declaration of the JSON type is seen here: every component header includes
// this one, and the codecs below reach the data through the out-of-line helpers in `detail`.

namespace mg {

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

/// How a field type moves to and from scene data: `Save(x, out)` overwrites `out`, `Load(j, x, v)`
/// reads `j` or reports through `v.Error`. Specialise for engine asset types.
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
            FieldCodec<T>::Save(field, SaveSlot(name));
            return;
        }
        const Json* value = BeginLoad(name, state);
        if (!value) return;
        std::string previous = _currentField;
        _currentField = _prefix.empty() ? name : _prefix + "." + name;
        FieldCodec<T>::Load(*value, field, *this);
        _currentField = previous;
    }
    Json& SaveSlot(const char* name);
    /// The field's value when it is present and may be set; null otherwise.
    const Json* BeginLoad(const char* name, bool state);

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

std::string Describe(const Json& j);
bool ReadFloats(const Json& j, float* out, int n, FieldVisitor& v);
void WriteFloats(Json& out, const float* values, int n);

bool IsNull(const Json& j);
/// The text of a string value, or null.
const std::string* AsString(const Json& j);
/// The length of a list, or nullopt when `j` is not one.
std::optional<std::size_t> ListSize(const Json& j);
const Json& Element(const Json& list, std::size_t i);
/// Makes `out` an empty list or object.
void MakeList(Json& out);
void MakeObject(Json& out);
/// A new null slot at the end of the list `out`.
Json& Append(Json& out);
void SetNull(Json& out);
void SetBool(Json& out, bool b);
void SetSigned(Json& out, long long x);
void SetUnsigned(Json& out, unsigned long long x);
void SetDouble(Json& out, double x);
void SetString(Json& out, std::string s);

bool LoadBool(const Json& j, FieldVisitor& v, bool& out);
/// Integers within [lo, hi]; anything else is an error naming the range.
bool LoadSigned(const Json& j, long long lo, long long hi, FieldVisitor& v, long long& out);
bool LoadUnsigned(const Json& j, unsigned long long hi, FieldVisitor& v, unsigned long long& out);
/// Finite numbers whose magnitude is at most `limit` (the largest float or double).
bool LoadNumber(const Json& j, double limit, FieldVisitor& v, double& out);
/// A string value, or `what` in the error.
bool LoadString(const Json& j, const char* what, FieldVisitor& v, std::string& out);
/// Reads a nested record with its own visitor and refuses keys it does not know.
void LoadRecord(const Json& j, FieldVisitor& outer, const std::function<void(FieldVisitor&)>& visit);
void SaveRecord(Json& out, const std::function<void(FieldVisitor&)>& visit);
}  // namespace detail

template <>
struct FieldCodec<bool> {
    static void Save(const bool& b, Json& out) { detail::SetBool(out, b); }
    static void Load(const Json& j, bool& b, FieldVisitor& v) { detail::LoadBool(j, v, b); }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Save(const T& x, Json& out) {
        if constexpr (std::is_signed_v<T>)
            detail::SetSigned(out, static_cast<long long>(x));
        else
            detail::SetUnsigned(out, static_cast<unsigned long long>(x));
    }
    static void Load(const Json& j, T& x, FieldVisitor& v) {
        if constexpr (std::is_signed_v<T>) {
            long long n = 0;
            if (detail::LoadSigned(j, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), v, n))
                x = static_cast<T>(n);
        } else {
            unsigned long long n = 0;
            if (detail::LoadUnsigned(j, std::numeric_limits<T>::max(), v, n)) x = static_cast<T>(n);
        }
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Save(const T& x, Json& out) { detail::SetDouble(out, static_cast<double>(x)); }
    static void Load(const Json& j, T& x, FieldVisitor& v) {
        double d = 0.0;
        if (detail::LoadNumber(j, static_cast<double>(std::numeric_limits<T>::max()), v, d))
            x = static_cast<T>(d);
    }
};

template <>
struct FieldCodec<std::string> {
    static void Save(const std::string& s, Json& out) { detail::SetString(out, s); }
    static void Load(const Json& j, std::string& s, FieldVisitor& v) {
        detail::LoadString(j, "a string", v, s);
    }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Save(const E& e, Json& out) {
        if constexpr (NamedEnum<E>) {
            auto name = EnumName(e);
            if (!name.empty()) {
                detail::SetString(out, std::string(name));
                return;
            }
        }
        detail::SetSigned(out, static_cast<long long>(e));
    }
    static void Load(const Json& j, E& e, FieldVisitor& v) {
        if constexpr (NamedEnum<E>) {
            if (const std::string* name = detail::AsString(j)) {
                if (auto value = EnumFromName<E>(*name))
                    e = *value;
                else
                    v.Error("unknown member '" + *name + "'");
                return;
            }
        }
        using U = std::underlying_type_t<E>;
        if constexpr (std::is_signed_v<U>) {
            long long n = 0;
            if (detail::LoadSigned(j, std::numeric_limits<U>::min(), std::numeric_limits<U>::max(), v, n))
                e = static_cast<E>(n);
        } else {
            unsigned long long n = 0;
            if (detail::LoadUnsigned(j, std::numeric_limits<U>::max(), v, n)) e = static_cast<E>(n);
        }
    }
};

template <>
struct FieldCodec<Vector2> {
    static void Save(const Vector2& x, Json& out) { detail::WriteFloats(out, &x.x, 2); }
    static void Load(const Json& j, Vector2& x, FieldVisitor& v) { detail::ReadFloats(j, &x.x, 2, v); }
};
template <>
struct FieldCodec<Vector3> {
    static void Save(const Vector3& x, Json& out) { detail::WriteFloats(out, &x.x, 3); }
    static void Load(const Json& j, Vector3& x, FieldVisitor& v) { detail::ReadFloats(j, &x.x, 3, v); }
};
template <>
struct FieldCodec<Vector4> {
    static void Save(const Vector4& x, Json& out) { detail::WriteFloats(out, &x.x, 4); }
    static void Load(const Json& j, Vector4& x, FieldVisitor& v) { detail::ReadFloats(j, &x.x, 4, v); }
};
/// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quaternion> {
    static void Save(const Quaternion& q, Json& out) { FieldCodec<Vector3>::Save(Math::EulerAngles(q), out); }
    static void Load(const Json& j, Quaternion& q, FieldVisitor& v) {
        Vector3 e{0.f};
        if (detail::ReadFloats(j, &e.x, 3, v)) q = Math::Euler(e);
    }
};
/// Colours are [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
    static void Save(const Color& c, Json& out);
    static void Load(const Json& j, Color& c, FieldVisitor& v);
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Save(const std::vector<T>& xs, Json& out) {
        detail::MakeList(out);
        for (auto& x : xs)
            FieldCodec<T>::Save(x, detail::Append(out));
    }
    static void Load(const Json& j, std::vector<T>& xs, FieldVisitor& v) {
        auto size = detail::ListSize(j);
        if (!size) {
            v.Error("expected a list, got " + detail::Describe(j));
            return;
        }
        xs.clear();
        xs.resize(*size);
        for (std::size_t i = 0; i < *size && !v.failed(); ++i)
            FieldCodec<T>::Load(detail::Element(j, i), xs[i], v);
    }
};

template <class T, std::size_t N>
struct FieldCodec<std::array<T, N>> {
    static void Save(const std::array<T, N>& xs, Json& out) {
        detail::MakeList(out);
        for (auto& x : xs)
            FieldCodec<T>::Save(x, detail::Append(out));
    }
    static void Load(const Json& j, std::array<T, N>& xs, FieldVisitor& v) {
        auto size = detail::ListSize(j);
        if (!size || *size != N) {
            v.Error("expected a list of " + std::to_string(N) + ", got " + detail::Describe(j));
            return;
        }
        for (std::size_t i = 0; i < N && !v.failed(); ++i)
            FieldCodec<T>::Load(detail::Element(j, i), xs[i], v);
    }
};

/// References are object paths within the scene (or "Scene:Path" from tools), or null.
template <class T>
struct FieldCodec<Ref<T>> {
    static void Save(const Ref<T>& r, Json& out) {
        T* t = r.Get();
        if (!t)
            detail::SetNull(out);
        else if constexpr (std::is_same_v<T, GameObject>)
            detail::SetString(out, ObjectPathOf(*t));
        else
            detail::SetString(out, ObjectPathOf(t->gameObject()));
    }
    static void Load(const Json& j, Ref<T>& r, FieldVisitor& v) {
        if (detail::IsNull(j)) {
            r.Reset();
            return;
        }
        const std::string* text = detail::AsString(j);
        if (!text) {
            v.Error("expected an object path or null, got " + detail::Describe(j));
            return;
        }
        ReferenceResolver* resolver = v.resolver();
        if (!resolver) {
            v.Error("references cannot be read here");
            return;
        }
        std::string path = *text;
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
    static void Save(const T& x, Json& out) {
        detail::SaveRecord(out, [&x](FieldVisitor& v) { const_cast<T&>(x).Visit(v); });
    }
    static void Load(const Json& j, T& x, FieldVisitor& outer) {
        detail::LoadRecord(j, outer, [&x](FieldVisitor& v) { x.Visit(v); });
    }
};

}  // namespace mg
