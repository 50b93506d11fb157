#pragma once

namespace mg {
class GameObject;
}

/// Which object a touch on the 3D world landed on this frame (keypad keys, wall buttons are
/// pressed directly). The ray is cast once a frame however many objects ask.
class WorldTap {
public:
    /// The object hit by a touch that began this frame outside the interface, or null.
    static mg::GameObject* TappedThisFrame();
};
