#pragma once

#include <fstream>
#include <sstream>

#include "Platform/SceneData/FieldVisitor.h"

namespace mgtest {

// The game scene's interface on a 1280 x 720 canvas: the play screen, the inventory strip,
// the item description, task, note and book windows, the hub, a player whose lamp is out of
// gas, and two pick-ups (a key, and a full code note with its own model).
inline mg::Json GameUIScene() {
    std::ifstream in(MAULGRIM_TEST_FIXTURES "/ui/GameUI.json");
    std::stringstream text;
    text << in.rdbuf();
    return mg::Json::parse(text.str());
}

}  // namespace mgtest
