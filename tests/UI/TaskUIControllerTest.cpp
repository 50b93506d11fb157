/*
 * Checks the task list through the hub: adding and removing lines, the mark for a new task, the
 * rewrite on a language change, and the hint button with its badge. The TaskList fixture adds a
 * reader for the lines to the shared game interface fixture. Whether the hint was used is kept in
 * preferences, so the last test loads the scene twice over one profile.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/LocalizatedText.h"
#include "Core/Localization.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Preferences/Preferences.h"
#include "UI/GameUIFixture.h"
#include "UI/TaskHelpBadge.h"
#include "UI/TaskUIController.h"

using mgtest::GameUI;

class TaskList : public GameUI {
protected:
    // Copies the words out of the live text objects in list order, so a result stays valid after
    // lines are removed.
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        for (mg::Text* t : hub->taskList()->Lines())
            out.push_back(t->text);
        return out;
    }
    const char* kNew = "Canvas/Screen/Play/Task/New";
};

// The list tells tasks apart by the address of their LocalizatedText. Two objects with the same
// wording are therefore two lines, while the same object is refused a second time.
TEST_F(TaskList, LinesAreKnownByTheirTextObjectNotByTheirWording) {
    mg::LogCapture log;
    // The Russian wording comes first and the English one second; the expected lines show the
    // second while the language is English.
    LocalizatedText key("Найти ключ", "Find the key");
    LocalizatedText sameWording("Найти ключ", "Find the key");
    LocalizatedText door("Открыть дверь", "Open the door");
    EXPECT_FALSE(Active(kNew));

    hub->AddTaskText(&key);
    EXPECT_TRUE(Active(kNew));
    hub->AddTaskText(&sameWording);
    hub->AddTaskText(&door);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"- Find the key", "- Find the key", "- Open the door"}));

    struct Refused {
        const LocalizatedText* text;
        const char* message;
    };
    for (Refused r : {Refused{&key, "Cant add task text in task manager!"},
                      Refused{nullptr, "Cant add task text in task manager!"}}) {
        // Both refusals log the same message, so without clearing, the first one would satisfy the
        // second check.
        log.Clear();
        hub->AddTaskText(r.text);
        EXPECT_TRUE(log.Contains(r.message));
        EXPECT_EQ(Lines().size(), 3u);
    }

    // Removes just the line that belongs to key; the equally worded line of sameWording has to
    // stay.
    hub->DeleteTaskText(&key);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"- Find the key", "- Open the door"}));
    log.Clear();
    hub->DeleteTaskText(&key);
    EXPECT_TRUE(log.Contains("Cant found same text to destroy!"));

    hub->DeleteTaskTexts();
    EXPECT_TRUE(Lines().empty());
    hub->DeleteTaskTexts();
    EXPECT_TRUE(Lines().empty());
    // The removed line objects are counted only after a frame has passed, not straight after the
    // call.
    w.Frames(1);
    // Only the template is left of the line objects.
    EXPECT_EQ(Obj("Canvas/TaskWindow/Panel/Lines")->transform().children().size(), 0u);
}

TEST_F(TaskList, OpeningClearsTheNewTaskMarkAndALanguageChangeRewritesEveryLine) {
    LocalizatedText key("Найти ключ", "Find the key");
    hub->AddTaskText(&key);
    hub->ShownTaskManager();
    EXPECT_FALSE(Active(kNew));
    // The window is open at this point. Existing lines and the hint picture must change within the
    // call, without adding the task again.
    Localization::Instance()->ChangeLanguage(false);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"- Найти ключ"}));
    EXPECT_EQ(SpriteOf("Canvas/TaskWindow/Panel/Hint"), "sprites/ui/hint_ru.png");
    Localization::Instance()->ChangeLanguage(true);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"- Find the key"}));
    EXPECT_EQ(SpriteOf("Canvas/TaskWindow/Panel/Hint"), "sprites/ui/hint_en.png");
}

TEST_F(TaskList, TheHintClosesTheWindowAndItsBadgeNeverShowsAgain) {
    const char* badge = "Canvas/TaskWindow/Panel/Hint/Badge";
    int hints = 0;
    auto sub = hub->taskList()->OnSecondSightClick.Subscribe([&] { ++hints; });
    hub->ShownTaskManager();
    EXPECT_TRUE(Active(badge));
    ASSERT_TRUE(Press("Canvas/TaskWindow/Panel/Hint"));
    EXPECT_EQ(hints, 1);
    EXPECT_FALSE(Active("Canvas/TaskWindow/Panel"));
    // The hint button closes the window as a whole, so it must also restart the time that opening
    // it stopped.
    EXPECT_EQ(mg::Time::timeScale(), 1.f);
    EXPECT_TRUE(mg::Preferences::HasKey(TaskHelpBadge::kKey));

    hub->ShownTaskManager();
    EXPECT_FALSE(Active(badge));
    hub->HideTaskManager();

    // A cut scene behind the paused loading screen puts the closed window away: time stays paused.
    mg::Time::SetTimeScale(0.f);
    hub->OnCatSceneStart();
    EXPECT_EQ(mg::Time::timeScale(), 0.f);
    mg::Time::SetTimeScale(1.f);
}

// The used hint is a profile fact: a new game scene (a restart) keeps the badge away.
TEST(TaskListRestart, TheUsedHintStaysUsedInANewScene) {
    // Declared before the world, so it is destroyed last and both loads of the scene read the same
    // profile.
    mgtest::MemoryProfile profile;
    mgtest::TestWorld w;
    for (int run = 0; run < 2; ++run) {
        w.Load("GameUI", mgtest::GameUIScene());
        w.Frames(1);
        UIController::Instance()->ShownTaskManager();
        EXPECT_EQ(w.Find("Canvas/TaskWindow/Panel/Hint/Badge")->activeSelf(), run == 0) << run;
        // Called directly instead of by a tap. In the first pass it stores the use that keeps the
        // badge away in the second.
        UIController::Instance()->taskList()->SecondSightClick();
        w.Frames(1);
    }
}
