#include <gtest/gtest.h>

#include "App/GameRuntime.h"
#include "Platform/Input/InputSystem.h"
#include "Player/PlayerController.h"
#include "QuestSystems/GameActions.h"

// The shipped building: the player stands on the office floor and its walls hold them in.
TEST(GameRoom, ThePlayerWalksOnTheFloorAndTheWallStopsThem) {
    RuntimeOptions o;
    o.memoryPreferences = true;
    o.startScene = "SC_Game";
    GameRuntime r(o);
    std::string error;
    ASSERT_TRUE(r.Start(&error)) << error;
    for (int i = 0; i < 30; ++i)
        r.Frame(1.f / 60.f);
    // Chapter One opens with the wake-up; the player walks once it hands back control.
    for (int i = 0; i < 900 && GameActions::Instance() && GameActions::Instance()->PlayerDriven(); ++i)
        r.Frame(1.f / 60.f);
    auto* player = r.engine().FindFirst<PlayerController>();
    ASSERT_NE(player, nullptr);
    mg::Vector3 start = player->transform().position();
    EXPECT_NEAR(start.y, 0.f, 0.08f);

    // Backwards, into the office's south wall behind the start point (its face at z = 10.1).
    auto* input = mg::InputSystem::Current();
    ASSERT_NE(input, nullptr);
    input->SetAxisSource("Vertical", "test", -1.f);
    for (int i = 0; i < 300; ++i)
        r.Frame(1.f / 60.f);
    input->SetAxisSource("Vertical", "test", 0.f);
    mg::Vector3 end = player->transform().position();
    EXPECT_GT(mg::Math::Distance(start, end), 0.2f);  // it did move
    EXPECT_GT(end.z, 10.1f + 0.25f);                  // but not into the wall
    EXPECT_NEAR(end.y, 0.f, 0.08f);                   // within the capsule's skin
}
