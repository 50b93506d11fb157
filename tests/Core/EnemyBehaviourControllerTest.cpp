/*
 * Presses the menu's Ghost switch by calling SetState and checks that the mode and the picture
 * change together. The scene links the controller to the Image on another object by name, and
 * gives it one sprite for each side of the switch. The presses share one controller, so each
 * starts from the mode the last one left.
 */
#include <gtest/gtest.h>

#include "Core/EnemyBehaviourController.h"
#include "Platform/UI/Image.h"
#include "Support/TestWorld.h"

TEST(EnemyBehaviourController, TheGhostSwitchFlipsTheModeAndShowsItsSprite) {
    mgtest::TestWorld w;
    w.Load("SC_MainMenu", mg::Json::parse(R"({"objects":[
        {"name":"Switch","components":[{"type":"Image","sprite":"off.png"}]},
        {"name":"Mode","components":[{"type":"EnemyBehaviourController","ActiveButton":"on.png",
          "NotActiveButton":"off.png","CurrentImage":"Switch"}]}]})"));
    auto* mode = EnemyBehaviourController::instance();
    ASSERT_NE(mode, nullptr);
    auto* image = w.Find("Switch")->GetComponent<mg::Image>();
    const struct {
        MaulgrimBehaviourEnum after;
        const char* sprite;
    } presses[] = {{MaulgrimBehaviourEnum::Ghost, "on.png"},
                   {MaulgrimBehaviourEnum::Normal, "off.png"},
                   {MaulgrimBehaviourEnum::Ghost, "on.png"}};
    // Three presses show that the switch goes there, back and there again, and does not stick
    // after one round.
    for (auto& p : presses) {
        mode->SetState();
        EXPECT_EQ(mode->CurrentState, p.after);
        EXPECT_EQ(image->sprite, p.sprite);
    }
    // The never-assigned third mode counts as "not Ghost": the switch goes to Ghost.
    mode->CurrentState = MaulgrimBehaviourEnum::Polterheist;
    mode->SetState();
    // Read through the static accessor, which has to agree with the instance that was just
    // switched.
    EXPECT_EQ(EnemyBehaviourController::CurrentMode(), MaulgrimBehaviourEnum::Ghost);
}
