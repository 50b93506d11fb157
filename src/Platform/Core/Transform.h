#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "Platform/Core/Math.h"

namespace mg {

class GameObject;

/// Position, rotation and scale of a game object relative to its parent.
class Transform {
public:
    explicit Transform(GameObject& owner) : _owner(&owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *_owner; }

    Vector3 localPosition() const { return _localPosition; }
    void SetLocalPosition(const Vector3& p) {
        if (_localPosition == p) return;
        _localPosition = p;
        Touch();
    }
    Quaternion localRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& q) {
        const Quaternion n = glm::normalize(q);
        if (n == _localRotation) return;
        _localRotation = n;
        Touch();
    }
    Vector3 localScale() const { return _localScale; }
    void SetLocalScale(const Vector3& s) {
        if (_localScale == s) return;
        _localScale = s;
        Touch();
    }
    Vector3 localEulerAngles() const { return Math::EulerAngles(_localRotation); }
    void SetLocalEulerAngles(const Vector3& e) {
        const Quaternion q = Math::Euler(e);
        if (q == _localRotation) return;
        _localRotation = q;
        Touch();
    }

    Vector3 position() const;
    void SetPosition(const Vector3& worldPosition);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& worldRotation);
    Vector3 eulerAngles() const { return Math::EulerAngles(rotation()); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Math::Euler(e)); }
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
        SetPosition(p);
        SetRotation(q);
    }

    Vector3 forward() const { return rotation() * Math::Forward(); }
    Vector3 right() const { return rotation() * Math::Right(); }
    Vector3 up() const { return rotation() * Math::Up(); }
    void LookAt(const Vector3& worldPoint, const Vector3& up = Math::Up());
    void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);
    void Translate(const Vector3& delta, bool worldSpace = true);

    Matrix4 localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }

    Transform* parent() const { return _parent; }
    /// Keeps the world pose unless worldPositionStays is false.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return _children; }
    /// Finds a descendant by a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    Transform& root();
    bool IsChildOf(const Transform& other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    /// Path of names from the root, separated by '/'.
    std::string Path() const;

    /// Changes whenever this transform's local pose or parent changes (not its ancestors').
    std::uint32_t version() const { return _version; }
    /// Counts every pose or parent change of any transform; caches skip work while it stands still.
    static std::uint64_t changeCount() { return s_changeCount; }
    /// Appends the transforms whose own pose or parent changed since `cursor`, a position in the
    /// change log, each once, and moves the cursor to the log's end. False when the log was
    /// trimmed past the cursor: the caller has missed changes and must look at everything.
    static bool TakeChanges(std::uint64_t& cursor, std::vector<Transform*>& out);
    /// The change log's end: a new reader starts here.
    static std::uint64_t changeLogEnd() { return s_logBase + s_log.size(); }
    /// Counts every change that can alter what Find returns: a parent, a sibling order, a name,
    /// a transform gone. Lookups by path stay valid while it stands still.
    static std::uint64_t hierarchyVersion() { return s_hierarchyVersion; }
    static void NoteHierarchyChange() { ++s_hierarchyVersion; }

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    void DetachFromParent();
    void Touch() {
        ++_version;
        ++s_changeCount;
        // Once in the log until some reader has taken it: a transform moved every frame costs one entry.
        if (_logged == kNotLogged || _logged < s_readMark) AppendToLog();
    }
    void AppendToLog();
    static constexpr std::uint64_t kNotLogged = ~std::uint64_t{0};

    GameObject* _owner;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vector3 _localPosition{0.f};
    Quaternion _localRotation{1.f, 0.f, 0.f, 0.f};
    Vector3 _localScale{1.f};
    std::uint32_t _version = 0;
    std::uint64_t _logged = kNotLogged;  // absolute position in the change log
    inline static std::uint64_t s_changeCount = 0;
    inline static std::vector<Transform*> s_log;  // destroyed or re-logged entries are null
    inline static std::uint64_t s_logBase = 0;    // absolute position of s_log[0]
    inline static std::uint64_t s_readMark = 0;   // farthest any reader has taken
    inline static std::uint64_t s_hierarchyVersion = 0;
};

}  // namespace mg
