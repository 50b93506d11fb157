#include <gtest/gtest.h>

#include <string>

#include "App/GameRuntime.h"
#include "App/PlayScreenKeys.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/UISystem.h"
#include "Player/PlayerController.h"
#include "QuestSystems/GameActions.h"
#include "UI/BookReadUIController.h"
#include "UI/TaskUIController.h"
#include "UI/UIController.h"

namespace {

// The shipped game scene started on its own, as `maulgrim --scene SC_Game` does.
class ShippedPlayScreen : public ::testing::Test {
protected:
    void SetUp() override {
        RuntimeOptions o;
        o.memoryPreferences = true;
        o.startScene = "SC_Game";
        runtime = std::make_unique<GameRuntime>(o);
        std::string error;
        ASSERT_TRUE(runtime->Start(&error)) << error;
        Frames(3);
        // Chapter One opens with the wake-up; the play screen is the player's once it ends.
        for (int i = 0; i < 900 && GameActions::Instance() && GameActions::Instance()->PlayerDriven(); ++i)
            Frames(1);
        hub = UIController::Instance();
        player = PlayerController::Instance();
        ASSERT_NE(hub, nullptr);
        ASSERT_NE(player, nullptr);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            runtime->Frame(1.f / 60.f);
    }
    mg::GameObject* Find(const std::string& path) {
        return runtime->engine().scenes().GetActiveScene()->FindObject(path);
    }
    /// As a key does it: through the hit test, so a hidden or covered button is not pressed.
    bool Press(mg::Button* button) {
        return button && button->gameObject().activeInHierarchy() &&
               mg::UISystem::Current()->PressWidget(button->gameObject()) != nullptr;
    }
    /// Turns the body towards `point` and tilts the camera onto it, as the look area would.
    void LookAt(const mg::Vector3& point) {
        mg::Transform& body = player->transform();
        mg::Transform* camera = body.Find("Camera");
        ASSERT_NE(camera, nullptr);
        mg::Vector3 flat{point.x - body.position().x, 0.f, point.z - body.position().z};
        body.SetRotation(mg::Math::LookRotation(mg::Math::Normalized(flat)));
        mg::Vector3 view = mg::Math::Normalized(point - camera->position());
        camera->SetLocalRotation(
            mg::Math::Euler(mg::Math::EulerAngles(mg::Math::LookRotation(view)).x, 0.f, 0.f));
    }
    bool Shown(mg::Button* button) { return button && button->gameObject().activeInHierarchy(); }

    std::unique_ptr<GameRuntime> runtime;
    UIController* hub = nullptr;
    PlayerController* player = nullptr;
};

TEST_F(ShippedPlayScreen, TheBookOnTheTableIsReadThroughTheContextButtonAndEscapeClosesIt) {
    EXPECT_EQ(mg::Time::timeScale(), 1.f) << "started without the loading screen, the room runs at once";
    mg::Button* context = PlayScreenKeys::ContextButton();
    ASSERT_NE(context, nullptr);
    EXPECT_FALSE(Shown(context)) << "nothing in reach at the start point";

    // Step up to the office desk and look at the book.
    mg::GameObject* book = Find("Furniture/OfficeDesk/Book");
    ASSERT_NE(book, nullptr);
    mg::GameObject* spot = runtime->engine().CreateGameObject("Spot");
    spot->transform().SetPosition({4.1f, 0.f, 14.1f});
    player->TeleportToPoint(spot->transform());
    LookAt(book->transform().position());
    Frames(2);
    ASSERT_TRUE(Shown(context));
    EXPECT_EQ(context->GetComponent<mg::Image>()->sprite, "sprites/ui/context_read.png");

    ASSERT_TRUE(Press(context));
    Frames(30);  // the book opens a moment after the hand reaches it
    BookReadUIController* window = hub->bookWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsOpen());
    EXPECT_EQ(mg::Time::timeScale(), 0.f);
    auto* left = Find("PlayScreen/BookWindow/Panel/LeftPaper/Text")->GetComponent<mg::Text>();
    EXPECT_NE(left->text.find("October"), std::string::npos) << left->text;
    EXPECT_FALSE(Press(context)) << "the window covers the play screen";

    PlayScreenKeys::Back();
    EXPECT_FALSE(window->IsOpen());
    EXPECT_EQ(mg::Time::timeScale(), 1.f);
    Frames(2);
    EXPECT_TRUE(Shown(context)) << "the book can be read again";
}

TEST_F(ShippedPlayScreen, TabOpensTheTaskListEscapeClosesItAndLSwitchesTheLamp) {
    // The lamp button shows once the lamp is found (chapter Four's pick-up).
    EXPECT_FALSE(Shown(PlayScreenKeys::LampButton()));
    player->FindLamp();
    Frames(1);
    TaskUIController* tasks = hub->taskList();
    ASSERT_NE(tasks, nullptr);
    ASSERT_TRUE(Press(PlayScreenKeys::TaskButton()));
    EXPECT_TRUE(tasks->IsOpen());
    EXPECT_EQ(mg::Time::timeScale(), 0.f);
    EXPECT_FALSE(Press(PlayScreenKeys::LampButton())) << "covered by the task window";
    PlayScreenKeys::Back();
    EXPECT_FALSE(tasks->IsOpen());
    EXPECT_EQ(mg::Time::timeScale(), 1.f);

    bool lit = player->LampActivated();
    ASSERT_TRUE(Press(PlayScreenKeys::LampButton()));
    EXPECT_NE(player->LampActivated(), lit);
    auto* picture = PlayScreenKeys::LampButton()->GetComponent<mg::Image>();
    EXPECT_EQ(picture->sprite,
              player->LampActivated() ? "sprites/ui/lamp_off.png" : "sprites/ui/lamp_on.png");
}

}  // namespace
