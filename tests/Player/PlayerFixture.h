#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "Platform/Core/Math.h"
#include "Platform/Preferences/PreferencesStore.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Support/MemoryPreferences.h"
#include "Support/TestWorld.h"

class PlayerController;

namespace mgtest {

/// Moves `position` up to `distance` along `corners`, from `corner` on (a scripted walker's step).
/// True once the last corner is reached.
bool FollowCorners(const std::vector<mg::Vector3>& corners, std::size_t& corner, mg::Vector3& position,
                   float distance);

/// Brings a dead player back in place of the chapter reload the game would do, so long runs can
/// go on with the same scene. The death flag is run-time state that tools may set.
void Revive(PlayerController& player);

/// A floor, the player at the origin looking along +Z with its camera 1.6 up, and whatever
/// objects the test adds. The player's layer (10) is left out of the interaction mask.
mg::Json PlayerScene(const mg::Json& extraObjects = mg::Json::array());

/// A test world with a fresh preferences store, the player scene loaded and one frame run.
struct PlayerWorld {
    explicit PlayerWorld(const mg::Json& extraObjects = mg::Json::array());
    ~PlayerWorld();

    /// Holds the joystick until changed.
    void Stick(float x, float y);

    /// Outlives the world, so the scene's teardown still has a store.
    MemoryPreferences prefs;
    TestWorld w;
};

}  // namespace mgtest
