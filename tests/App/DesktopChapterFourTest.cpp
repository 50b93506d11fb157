#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "App/DesktopHost.h"
#include "Core/ComplexityController.h"
#include "Core/Localization.h"
#include "Enemy/EnemyController.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Physics/CharacterController.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/Rendering/TextureCache.h"
#include "Platform/UI/Text.h"
#include "Player/PlayerController.h"
#include "Player/PlayerInteraction.h"
#include "QuestSystems/GameActions.h"
#include "QuestSystems/QuestSystem.h"
#include "QuestSystems/TutorialController.h"
#include "Storage/SaveManagementHelper.h"
#include "Support/ScreenshotPicture.h"
#include "UI/TaskUIController.h"
#include "UI/UIController.h"
#include "World/InvolveComponent.h"
#include "World/InvolveDoor.h"
#include "World/PickUpComponent.h"

#ifdef MAULGRIM_BINARY

namespace {

using mgtest::Picture;
using mgtest::ReadPicture;

namespace fs = std::filesystem;

// Pixels for which `test(r, g, b)` holds inside a box given in fractions of the screen.
template <class Test>
int Count(const Picture& p, Test test, double x0, double y0, double x1, double y1) {
    int n = 0;
    for (int y = int(y0 * p.height); y < int(y1 * p.height); ++y)
        for (int x = int(x0 * p.width); x < int(x1 * p.width); ++x) {
            const std::uint8_t* c = p.At(x, y);
            n += test(int(c[0]), int(c[1]), int(c[2]));
        }
    return n;
}

// Chapter Four as the player meets it in a window, started from the chapter window's fourth
// chapter: the nursery with the oil lamp on the toy chest, before it is taken (the lamp button
// not there yet), and the studio's switchboard with the nippers in hand and the safe beside it.
// The Maulgrim is held still, so the pictures are not a race against it.
class DesktopChapterFourTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) return;
        s_dir = fs::path(MAULGRIM_BINARY).parent_path() / "screenshots";
        fs::create_directories(s_dir);
        ComplexityController::SetComplexity(GameQuality::Normal);
        DesktopOptions options;
        options.runtime.memoryPreferences = true;
        options.runtime.startScene = "SC_Game";
        options.renderScale = 1.f;
        auto host = std::make_unique<DesktopHost>(options);
        std::string error;
        if (!host->Start(&error)) {
            s_failure = "the window did not open: " + error;
            return;
        }
        s_host = host.get();
        GameRuntime& runtime = host->runtime();
        s_engine = &runtime.engine();
        Frames(3);
        // The store as the chapter window leaves it for chapter Four, and the house built anew on it.
        // A player this far has long had the first lessons.
        SaveManagementHelper::ClearSave();
        SaveManagementHelper::SetProgress(ChapterNumber::Fourth);
        mg::Preferences::SetFloat(TutorialController::kWatchTutorialKey, 1.f);
        s_engine->scenes().LoadScene("SC_Game");
        Frames(3);
        mg::Time::SetTimeScale(1.f);  // as the loading screen leaves it when the house is shown
        while (GameActions::Instance() && GameActions::Instance()->PlayerDriven() && mg::Time::time() < 30.f)
            Frames(1);
        auto* qs = QuestSystem::Instance();
        if (!qs || qs->CurrentQuestId() != "ChapterFourth") {
            s_failure = "chapter Four did not start";
            return;
        }
        if (auto* enemy = EnemyController::Instance()) enemy->Deactivate();
        // Up the stairs and along to the nursery: the title has gone.
        Seconds(8.f);
        Stand({3.2f, 7.6f}, {4.8f, 0.6f, 9.5f});
        Seconds(0.5f);
        s_lampButtonBefore = LampButtonShown();
        host->Screenshot(s_dir / "ch4_lamp.png");

        {
            mg::LogCapture slips;  // the lamp lesson, a line removed twice, the nippers used up
            auto* player = PlayerController::Instance();
            // Chapter Three's end leaves the crowbar in hand; until it stands in this building, the test
            // does.
            if (auto* crowbar = Find("Items/Crowbar")) {
                auto* pick = crowbar->GetComponent<PickUpComponent>();
                player->AddFound(pick->SharedItem());
                s_carried.push_back(pick->SharedItem());
            }
            for (const char* step :
                 {"+Items/Lamp", "+Items/SledgehammerKey", "=Doors/WorkshopDoor", "+Items/Bucket",
                  "+Items/Nippers", "=Obstacles/WaterAcid", "+Items/SilverKey", "=Doors/PantryDoor",
                  "=Obstacles/CowbarObstacleFour", "+Items/CodeKey2", "=Doors/StudioDoor"})
                if (!(step[0] == '+' ? Take(step + 1) : Use(step + 1))) {
                    s_failure = std::string("could not ") + (step[0] == '+' ? "take " : "use ") + (step + 1);
                    return;
                }
        }
        s_lampButtonAfter = LampButtonShown();
        Seconds(2.f);
        // In the studio: by the shut safe first, then the switchboard on the far wall.
        Stand({20.4f, 8.4f}, {20.4f, 0.3f, 9.4f});
        Seconds(0.5f);
        Stand({22.0f, 8.4f}, {21.6f, 1.4f, 9.9f});
        Seconds(0.5f);
        auto* target = PlayerController::Instance()->Interaction()->GetInvolveComponent();
        s_aimedAt = target ? target->gameObject().name() : "";
        host->Screenshot(s_dir / "ch4_switchboard.png");
        // The task list at that point, its longest lines in both languages.
        for (const char* language : {"Yes", "No"}) {
            // As the options window's language switch does it.
            if (auto* localization = Localization::Instance())
                localization->ChangeLanguage(language[0] == 'Y');
            if (auto* hub = UIController::Instance()) hub->ShownTaskManager();
            Frames(3);
            host->Screenshot(s_dir / (std::string("ch4_tasks") + (language[0] == 'N' ? "_ru" : "") + ".png"));
            if (auto* tasks = s_engine->FindFirst<TaskUIController>()) {
                for (auto* line : tasks->Lines())
                    (language[0] == 'N' ? s_linesRu : s_lines).push_back(line->text);
                tasks->Hide();
            }
            Frames(2);
        }
        if (auto* localization = Localization::Instance()) localization->ChangeLanguage(true);
        s_done = true;
        s_host = nullptr;
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            s_host->runtime().Frame(1.f / 60.f);
    }
    static void Seconds(float s) { Frames(std::max(1, int(s * 60.f + 0.5f))); }
    static mg::GameObject* Find(const std::string& path) {
        return s_engine->scenes().GetActiveScene()->FindObject(path);
    }
    static bool LampButtonShown() {
        mg::GameObject* lamp = Find("PlayScreen/Screen/Play/Lamp");
        return lamp && lamp->activeInHierarchy();
    }
    /// Feet at (x, z) on the upper floor, looking at `look` (its y above that floor).
    static void Stand(mg::Vector2 feet, mg::Vector3 look) {
        auto* player = PlayerController::Instance();
        auto* cc = player->GetComponent<mg::CharacterController>();
        mg::Transform& camera = Find("Player/Camera")->transform();
        const float floor =
            Find("Items/Lamp") ? Find("Items/Lamp")->transform().position().y - 0.52f : kUpperFloor;
        cc->SetEnabled(false);
        player->transform().SetPosition({feet.x, floor + 0.05f, feet.y});
        const mg::Vector3 eye{feet.x, floor + 0.05f + camera.localPosition().y, feet.y};
        const mg::Vector3 d = mg::Vector3{look.x, floor + look.y, look.z} - eye;
        player->transform().SetLocalEulerAngles({0.f, glm::degrees(std::atan2(d.x, d.z)), 0.f});
        camera.SetLocalEulerAngles({-glm::degrees(std::atan2(d.y, std::hypot(d.x, d.z))), 0.f, 0.f});
        cc->SetEnabled(true);
        Frames(2);
    }
    static bool Take(const std::string& path) {
        mg::GameObject* o = Find(path);
        if (!o || !o->activeInHierarchy()) return false;
        auto* pickUp = o->GetComponent<PickUpComponent>();
        auto* player = PlayerController::Instance();
        pickUp->Up();
        s_carried.push_back(pickUp->SharedItem());
        player->Interaction()->AddFoundItem(pickUp->SharedItem());
        player->PickUp(pickUp);
        Seconds(0.5f);
        return true;
    }
    static bool Use(const std::string& path) {
        mg::GameObject* o = Find(path);
        auto* involve = o ? o->GetComponentInParent<InvolveComponent>() : nullptr;
        if (!involve) return false;
        for (auto& item : s_carried)
            if (involve->GetInvolvePermission(*item)) break;
        if (!involve->HaveInvolvePermission()) return false;
        involve->Involve(true, [] {});
        PlayerController::Instance()->Involve(involve);
        Seconds(1.5f);
        return true;
    }

    void SetUp() override {
        if (s_dir.empty())
            GTEST_SKIP() << "no DISPLAY: the window is not tested here (.ci/run runs this under Xvfb)";
        ASSERT_TRUE(s_failure.empty()) << s_failure;
        ASSERT_TRUE(s_done);
    }

    static constexpr float kUpperFloor = 3.4f;
    static inline fs::path s_dir;
    static inline DesktopHost* s_host = nullptr;
    static inline mg::Engine* s_engine = nullptr;
    static inline std::vector<std::shared_ptr<const Item>> s_carried;
    static inline std::string s_failure;
    static inline std::string s_aimedAt;
    static inline std::vector<std::string> s_lines, s_linesRu;
    static inline bool s_lampButtonBefore = true;
    static inline bool s_lampButtonAfter = false;
    static inline bool s_done = false;
};

TEST_F(DesktopChapterFourTest, TheNurseryShowsTheLampOnTheToyChestAndNoLampButtonYet) {
    EXPECT_FALSE(s_lampButtonBefore) << "the lamp button waits for the lamp";
    EXPECT_TRUE(s_lampButtonAfter) << "and is there once it is taken";
    Picture p = ReadPicture(s_dir / "ch4_lamp.png");
    ASSERT_EQ(p.width, 1280);
    // The brass tank glinting in the middle of the view.
    const int brass = Count(
        p, [](int r, int g, int b) { return r > 110 && r > b + 40 && g > b + 15; }, 0.3, 0.25, 0.7, 0.75);
    EXPECT_GT(brass, 150) << "the lamp";
}

TEST_F(DesktopChapterFourTest, TheStudioShowsTheSwitchboardToCutWithTheNippersInHand) {
    EXPECT_EQ(s_aimedAt, "ElectricSwitchboard") << "the board is what the player aims at";
    Picture p = ReadPicture(s_dir / "ch4_switchboard.png");
    ASSERT_EQ(p.width, 1280);
    // The board's yellow high-voltage sign, and its red wires and cable against the grey cabinet.
    const int sign = Count(
        p, [](int r, int g, int b) { return r > 150 && g > 140 && b < 100; }, 0.25, 0.25, 0.75, 0.9);
    EXPECT_GT(sign, 300) << "the high-voltage sign";
    const int red = Count(
        p, [](int r, int g, int b) { return r > 50 && r > 3 * g && r > 3 * b; }, 0.25, 0.1, 0.75, 0.85);
    EXPECT_GT(red, 500) << "the wires";
}

TEST_F(DesktopChapterFourTest, TheTaskListAtTheBoardSaysWhatToDoInBothLanguages) {
    EXPECT_EQ(s_lines.size(), 3u) << "the chapter's goal, the wires, and the safe's line from walking by it";
    EXPECT_EQ(s_linesRu.size(), 3u);
    ASSERT_FALSE(s_linesRu.empty());
    EXPECT_NE(s_linesRu.front(), s_lines.front()) << "the lines change with the language";
    for (const char* file : {"ch4_tasks.png", "ch4_tasks_ru.png"}) {
        Picture p = ReadPicture(s_dir / file);
        ASSERT_EQ(p.width, 1280) << file;
        const int ink = Count(
            p, [](int r, int g, int b) { return r + g + b > 450; }, 0.1, 0.1, 0.9, 0.9);
        EXPECT_GT(ink, 2000) << file << ": the lines are written out";
    }
}

}  // namespace

#endif
