/*
 * Derives world poses by walking up the parent chain on each read, with no cache, and edits the
 * tree of links. World position and rotation setters convert into the parent's space and pass
 * through the local setters, which call Touch on a real change. Touch raises the counters and
 * enters the transform in a static log shared by all transforms, which readers follow with their
 * own cursors through TakeChanges. Tree edits also raise the hierarchy version, which tells path
 * lookups to start over.
 */
#include "Platform/Core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "Platform/Core/GameObject.h"

namespace mg {

namespace {
// Readers that fall this far behind re-check everything once; the log stays small.
constexpr std::size_t kMaxChangeLog = 4096;
}  // namespace

Transform::~Transform() {
    NoteHierarchyChange();
    // The entry is nulled, not erased, so the positions of later entries stay valid.
    if (_logged != kNotLogged) s_log[_logged - s_logBase] = nullptr;
}

void Transform::AppendToLog() {
    if (_logged != kNotLogged) s_log[_logged - s_logBase] = nullptr;
    if (s_log.size() >= kMaxChangeLog) {
        // Trimming a full log from base 0 moves the base to 4096. Each transform must forget its
        // old position, or it would index into the emptied log.
        for (Transform* t : s_log)
            if (t) t->_logged = kNotLogged;
        s_logBase += s_log.size();
        s_log.clear();
    }
    _logged = s_logBase + s_log.size();
    s_log.push_back(this);
}

bool Transform::TakeChanges(std::uint64_t& cursor, std::vector<Transform*>& out) {
    // After that trim, a cursor at 4000 lies before the base, so the caller gets what the log
    // still holds and false.
    const bool complete = cursor >= s_logBase;
    for (std::size_t i = complete ? static_cast<std::size_t>(cursor - s_logBase) : 0; i < s_log.size(); ++i)
        if (s_log[i]) out.push_back(s_log[i]);
    cursor = changeLogEnd();
    // Entries before the mark count as taken. With the mark at 12, a transform logged at 10 is
    // logged again on its next Touch, while one at 15 is not, as its entry is still ahead of every
    // reader.
    s_readMark = std::max(s_readMark, cursor);
    return complete;
}

Vector3 Transform::position() const {
    return _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
    // Normalizing at each level keeps rounding errors from building up along the chain.
    return _parent ? glm::normalize(_parent->rotation() * _localRotation) : _localRotation;
}

void Transform::SetRotation(const Quaternion& q) {
    SetLocalRotation(_parent ? glm::inverse(_parent->rotation()) * q : q);
}

Vector3 Transform::lossyScale() const {
    // Multiplied axis by axis, ignoring the rotations between the levels.
    return _parent ? _parent->lossyScale() * _localScale : _localScale;
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& up) {
    Vector3 d = worldPoint - position();
    // A target closer than a millionth of a unit gives no usable direction, so the rotation stays
    // as it is.
    if (Math::SqrMagnitude(d) < 1e-12f) return;
    SetRotation(Math::LookRotation(d, up));
}

void Transform::Rotate(const Vector3& eulerDegrees, bool worldSpace) {
    Quaternion q = Math::Euler(eulerDegrees);
    // Multiplying on the left turns about the world axes, on the right about the transform's own.
    if (worldSpace)
        SetRotation(q * rotation());
    else
        SetLocalRotation(_localRotation * q);
}

void Transform::Translate(const Vector3& delta, bool worldSpace) {
    SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

Matrix4 Transform::localToWorldMatrix() const {
    // Read right to left: a point is scaled, then rotated, then moved.
    Matrix4 local = glm::translate(Matrix4(1.f), _localPosition) * glm::mat4_cast(_localRotation) *
                    glm::scale(Matrix4(1.f), _localScale);
    return _parent ? _parent->localToWorldMatrix() * local : local;
}

Matrix4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return Vector3(localToWorldMatrix() * Vector4(p, 1.f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(worldToLocalMatrix() * Vector4(p, 1.f));
}

void Transform::DetachFromParent() {
    if (!_parent) return;
    std::erase(_parent->_children, this);
    _parent = nullptr;
    NoteHierarchyChange();
    Touch();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent || parent == this) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    // The world pose must be read before detaching, while it still goes through the old parent.
    Vector3 p = position();
    Quaternion r = rotation();
    Vector3 s = lossyScale();
    DetachFromParent();
    _parent = parent;
    if (parent) parent->_children.push_back(this);
    NoteHierarchyChange();
    if (worldPositionStays) {
        SetPosition(p);
        SetRotation(r);
        Vector3 ps = parent ? parent->lossyScale() : Vector3(1.f);
        // Divides out the new parent's scale: a world scale of 6 under a parent of 2 becomes 3
        // locally. An axis where the parent is 0 takes the world value instead.
        _localScale = Vector3(ps.x != 0.f ? s.x / ps.x : s.x, ps.y != 0.f ? s.y / ps.y : s.y,
                              ps.z != 0.f ? s.z / ps.z : s.z);
    }
    // Needed even when no local value changed, since a new parent is a change in itself and the
    // scale above is written directly.
    Touch();
    _owner->OnParentChanged();
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return _children[static_cast<std::size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->_children) {
            if (c->gameObject().name() == part) {
                next = c;
                break;
            }
        }
        // The first child with a matching name is taken at each level, and the search doesn't go
        // back to try a later one. An empty path yields this transform.
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->_parent)
        t = t->_parent;
    return *t;
}

bool Transform::IsChildOf(const Transform& other) const {
    // Starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!_parent) return 0;
    auto it = std::find(_parent->_children.begin(), _parent->_children.end(), this);
    return static_cast<int>(it - _parent->_children.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& c = _parent->_children;
    std::erase(c, this);
    // The index applies to the list without this transform: moving A to 2 in A, B, C gives B, C,
    // A.
    index = std::clamp(index, 0, static_cast<int>(c.size()));
    c.insert(c.begin() + index, this);
    NoteHierarchyChange();
}

void Transform::SetAsLastSibling() {
    // Relies on the clamp to bring the huge index down to the end of the list.
    SetSiblingIndex(1 << 30);
}

std::string Transform::Path() const {
    std::string path = _owner->name();
    for (const Transform* t = _parent; t; t = t->_parent)
        path = t->_owner->name() + "/" + path;
    return path;
}

}  // namespace mg
