#pragma once

namespace mg {
class GameObject;
class Transform;
}  // namespace mg

/// Copies a scene object and its children (the windows' templates are inactive objects in the
/// scene). References into the copied tree point at the copy, others stay as they were.
class UIObjectCopier {
public:
    /// The copy is made in `parent`'s scene (or the source's) and woken like a loaded object.
    /// Null when a component cannot be copied (logged).
    static mg::GameObject* Copy(const mg::GameObject& source, mg::Transform* parent);
};
