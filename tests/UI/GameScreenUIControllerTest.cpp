#include <gtest/gtest.h>

#include <string>

#include "Core/EnemyBehaviourController.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Time.h"
#include "Platform/UI/Button.h"
#include "Storage/PlayerData.h"
#include "Support/ServiceStandIns.h"
#include "UI/GameScreenUIController.h"
#include "UI/GameUIFixture.h"

using mgtest::GameUI;

namespace {
const char* kMassage = "Canvas/Screen/Play/Massage";
const char* kFearWard = "Canvas/Screen/Play/FearWard";

// The object must exist and carry a Text, because neither pointer is checked.
float AlphaOf(mg::GameObject* g) {
    return g->GetComponent<mg::Text>()->color.a;
}
float ImageAlphaOf(mg::GameObject* g) {
    return g->GetComponent<mg::Image>()->color.a;
}

/// The quest sequencer and the enemy for one test, as stand-ins that count what they are asked.
struct Hooks {
    mgtest::StandInQuests& quests;
    mgtest::StandInEnemy& enemy;
    std::string& quest;
    int& stuns;
    int& releases;
    explicit Hooks(mg::Engine& engine)
        : quests(mgtest::AddStandIn<mgtest::StandInQuests>(engine, "Quests")),
          enemy(mgtest::AddStandIn<mgtest::StandInEnemy>(engine, "Enemy")),
          quest(quests.quest),
          stuns(enemy.stuns),
          releases(enemy.releases) {}
};
}  // namespace

using PlayScreen = GameUI;

TEST_F(PlayScreen, MessagesWaitGameTimeAndANewOneReplacesTheOldAtOnce) {
    EXPECT_FALSE(Active(kMassage));
    mg::Time::SetTimeScale(0.f);  // the task window is open when a chapter title comes
    hub->ShownMassage("Chapter One", 1.f);
    // Five seconds at time scale 0 must not use up any of the one second delay.
    w.Seconds(5.f);
    EXPECT_FALSE(Active(kMassage));
    mg::Time::SetTimeScale(1.f);
    w.Seconds(0.9f);
    EXPECT_FALSE(Active(kMassage));
    w.Seconds(0.2f);
    EXPECT_TRUE(Active(kMassage));
    EXPECT_EQ(TextOf(kMassage), "Chapter One");
    EXPECT_LT(AlphaOf(Obj(kMassage)), 0.5f);  // fading in over a second
    w.Seconds(1.f);
    EXPECT_NEAR(AlphaOf(Obj(kMassage)), 1.f, 0.05f);
    w.Seconds(2.3f);  // 2 s shown, then half of the fade-out
    EXPECT_TRUE(Active(kMassage));
    EXPECT_LT(AlphaOf(Obj(kMassage)), 0.9f);

    // The first message would vanish 1.2 s from now; the second keeps its full 3.5 s.
    hub->ShownMassage("The cellar", 0.f);
    w.Frames(1);
    EXPECT_EQ(TextOf(kMassage), "The cellar");
    // 3.3 s and then 0.3 s more bracket the 3.5 s life of the second message. If the first
    // message's timing still ran, it would hide the second one before the first of these checks.
    w.Seconds(3.3f);
    EXPECT_TRUE(Active(kMassage));
    w.Seconds(0.3f);
    EXPECT_FALSE(Active(kMassage));
}

TEST_F(PlayScreen, ASaveIndicatorShownTwiceHidesThreeSecondsAfterTheSecond) {
    const char* saved = "Canvas/Screen/Play/Saved";
    EXPECT_FALSE(Active(saved));
    hub->ShownSaveIndecator(true, 3.f);
    w.Seconds(2.f);
    hub->ShownSaveIndecator(true, 3.f);
    // Now 4 s after the first call and 2 s after the second. A timer left over from the first call
    // would have hidden the indicator at 3 s.
    w.Seconds(2.f);
    EXPECT_TRUE(Active(saved));
    EXPECT_FALSE(Active("Canvas/Screen/Play/SavedGhost"));
    w.Seconds(1.1f);
    EXPECT_FALSE(Active(saved));

    // Ghost mode has its own indicator.
    w.engine().CreateGameObject("Mode")->AddComponent<EnemyBehaviourController>()->CurrentState =
        MaulgrimBehaviourEnum::Ghost;
    // False does not mean hide: the ghost indicator still comes on, and HideSaveIndecator takes it
    // down.
    hub->ShownSaveIndecator(false, 0.f);
    EXPECT_FALSE(Active(saved));
    EXPECT_TRUE(Active("Canvas/Screen/Play/SavedGhost"));
    hub->HideSaveIndecator();
    EXPECT_FALSE(Active("Canvas/Screen/Play/SavedGhost"));
}

TEST_F(PlayScreen, AMissingItemHintWithoutAnimationShowsNothing) {
    hub->ShownNecessary(nullptr);
    w.Frames(1);
    EXPECT_FALSE(Active("Canvas/Screen/Play/Necessary"));
}

TEST_F(PlayScreen, AFearWardIsSpentOnlyWhenThereIsAnEnemyToWardOff) {
    Hooks hooks(w.engine());
    auto& window = mgtest::AddStandIn<mgtest::StandInFearWard>(w.engine(), "FearWardWindow");
    auto* data = PlayerData::Instance();
    auto* button = Obj(kFearWard)->GetComponent<mg::Button>();
    hub->ShowFearWard();
    struct Row {
        int owned;
        const char* quest;
        int left;
        bool noEnemyMessage;
        bool stuns;
        bool opensWindow;
    };
    // With no ward owned the press opens the window, whichever chapter runs. With three owned,
    // ChapterOne keeps all three and shows the no-enemy message, while ChapterTwo spends one, 3 to
    // 2, and stuns the enemy.
    const Row rows[] = {
        {0, "ChapterOne", 0, false, false, true},
        {0, "ChapterTwo", 0, false, false, true},
        {3, "ChapterOne", 3, true, false, false},
        {3, "ChapterTwo", 2, false, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.owned) + " " + r.quest);
        data->SetFearWardCount(r.owned);
        // Cleared for each row, so the check after the press proves that this press set it, also
        // in the rows where no ward is spent.
        data->SetFearWardUsed(false);
        hub->UpdateFearWardCount();
        hooks.quest = r.quest;
        hooks.stuns = hooks.releases = 0;
        window.shows = 0;
        w.Frames(1);
        ASSERT_TRUE(Press(kFearWard));
        EXPECT_EQ(window.shows, r.opensWindow ? 1 : 0);
        EXPECT_TRUE(data->FearWardUsed());
        EXPECT_EQ(data->FearWardCount(), r.left);
        EXPECT_EQ(TextOf("Canvas/Screen/Play/FearWard/Count"), std::to_string(r.left));
        EXPECT_EQ(Active("Canvas/Screen/Play/NoEnemy"), r.noEnemyMessage);
        w.Frames(1);
        EXPECT_EQ(hooks.stuns, r.stuns ? 1 : 0);
        if (r.stuns) {
            // Greyed and shut for the five seconds of protection.
            EXPECT_FALSE(button->interactable);
            EXPECT_FLOAT_EQ(ImageAlphaOf(Obj(kFearWard)), 0.5f);
            EXPECT_FALSE(Press(kFearWard));
            w.Seconds(4.8f);
            EXPECT_EQ(hooks.releases, 0);
        }
        // Brings a stunning row to about 6.9 s, past the five seconds, so the enemy is released
        // once. In the other rows 2.1 s is enough for the no-enemy message to go.
        w.Seconds(2.1f);
        EXPECT_FALSE(Active("Canvas/Screen/Play/NoEnemy"));
        EXPECT_EQ(hooks.releases, r.stuns ? 1 : 0);
        // The next row presses the same button, so it has to be open again by now.
        EXPECT_TRUE(button->interactable);
        if (r.stuns) {
            EXPECT_FLOAT_EQ(ImageAlphaOf(Obj(kFearWard)), 1.f);
        }
    }
}

TEST(PlayScreenFearWardLock, TheButtonIsGreyedButPressableWhileChapterOneRuns) {
    // Declared before the world so that it is destroyed after it, and the preferences stay in
    // place while the world is torn down.
    mgtest::MemoryProfile profile;
    mgtest::TestWorld w;  // a new engine clears the services, so the stand-ins come after it
    Hooks hooks(w.engine());
    hooks.quest = "ChapterOne";
    w.Load("GameUI", mgtest::GameUIScene());
    w.Frames(2);
    mg::Time::SetTimeScale(1.f);
    mg::GameObject* ward = w.Find(kFearWard);
    EXPECT_FLOAT_EQ(ImageAlphaOf(ward), 0.5f);
    PlayerData::Instance()->SetFearWardCount(1);
    // Half alpha is only a look here: the press still lands, unlike during the protection after a
    // stun.
    EXPECT_NE(mg::UISystem::Current()->PressWidget(*ward), nullptr);
    EXPECT_TRUE(w.Find("Canvas/Screen/Play/NoEnemy")->activeSelf());
    w.Seconds(1.f);
    EXPECT_FLOAT_EQ(ImageAlphaOf(ward), 0.5f);

    // Only the quest changes, with no call to the hub; the button has to notice within one frame.
    hooks.quest = "ChapterTwo";
    w.Frames(1);
    EXPECT_FLOAT_EQ(ImageAlphaOf(ward), 1.f);
    // The press during ChapterOne showed the message without spending the ward.
    EXPECT_EQ(PlayerData::Instance()->FearWardCount(), 1);
}
