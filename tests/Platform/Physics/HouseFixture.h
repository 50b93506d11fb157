#pragma once

#include "Platform/SceneData/FieldVisitor.h"

namespace mgtest {

/// The small house: two rooms joined by a doorway with a closed door (layer 9, a carving
/// obstacle), stairs up to an upper floor over the second room, a table, a bed and a locker
/// (layer 8), a trigger volume in the second room, the player (layer 10) and the enemy (layer 11).
mg::Json HouseScene();

}  // namespace mgtest
