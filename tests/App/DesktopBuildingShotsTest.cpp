#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "App/DesktopHost.h"
#include "Core/ComplexityController.h"
#include "Enemy/EnemyController.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Rendering/TextureCache.h"
#include "QuestSystems/GameActions.h"
#include "QuestSystems/QuestSystem.h"
#include "QuestSystems/TutorialController.h"
#include "Support/ChapterPlay.h"
#include "Support/ScreenshotPicture.h"
#include "World/CodeLock.h"
#include "World/InvolveComponent.h"
#include "World/KeypadScreen.h"

#ifdef MAULGRIM_BINARY

namespace {

using mgtest::Picture;
using mgtest::ReadPicture;

namespace fs = std::filesystem;

double Luma(const std::uint8_t* c) {
    return 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
}

// Pixels passing `like` inside a box given in fractions of the screen.
template <class Like>
int Count(const Picture& p, double x0, double y0, double x1, double y1, Like like) {
    int n = 0;
    for (int y = int(y0 * p.height); y < int(y1 * p.height); ++y)
        for (int x = int(x0 * p.width); x < int(x1 * p.width); ++x)
            n += like(p.At(x, y)) ? 1 : 0;
    return n;
}

double MeanLuma(const Picture& p, double x0, double y0, double x1, double y1) {
    double sum = 0.0;
    int n = Count(p, x0, y0, x1, y1, [&](const std::uint8_t* c) {
        sum += Luma(c);
        return true;
    });
    return sum / std::max(1, n);
}

auto Reddish = [](const std::uint8_t* c) { return c[0] > 90 && c[0] > 2 * c[1] && c[0] > 2 * c[2]; };
auto Greenish = [](const std::uint8_t* c) { return c[1] > 110 && c[1] > c[0] + 40 && c[1] > c[2] + 20; };
auto Pale = [](const std::uint8_t* c) { return Luma(c) > 150; };

// The places of the building as a player meets them, in one window: chapter One from the office
// (the keypad by the code door before, while and after typing, the corridor behind it), then chapter
// Two upstairs in the gallery.
class DesktopBuildingShotsTest : public ::testing::Test {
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
        GameRuntime& runtime = host->runtime();
        mgtest::ChapterPlay play(runtime.engine(), [&runtime](float s) {
            for (int i = std::max(1, int(s * 60.f + 0.5f)); i > 0; --i)
                runtime.Frame(1.f / 60.f);
        });
        play.Frames(3);
        while (GameActions::Instance() && GameActions::Instance()->PlayerDriven() && mg::Time::time() < 20.f)
            play.Frames(1);
        // A player this far has long dragged the stick, looked round and opened the task list.
        auto* tutorial = runtime.engine().FindFirst<TutorialController>();
        if (tutorial) {
            tutorial->OnJoystickDragged();
            tutorial->OnRotated();
            play.Seconds(1.f);
            tutorial->OnTaskClicked();
        }
        auto shot = [&](const char* name) {
            play.Frames(2);
            if (!host->Screenshot(s_dir / name)) s_failure = std::string("no picture ") + name;
        };
        auto* screen = [&]() -> KeypadScreen* {
            mg::GameObject* o = play.Find("Keypads/KeypadCorridor/Screen");
            return o ? o->GetComponent<KeypadScreen>() : nullptr;
        }();
        if (!screen) {
            s_failure = "the corridor keypad has no screen";
            return;
        }
        {
            mg::LogCapture slips;  // task lines removed twice on the way, as the chapter does
            // Taken and opened with the context button, as the tutorial's first lessons teach.
            play.Take("Items/OfficeKey");
            if (tutorial) tutorial->OnPickUp(nullptr);
            play.Use("Doors/OfficeDoor");
            if (tutorial)
                tutorial->OnInvolve(play.Find("Doors/OfficeDoor")->GetComponentInParent<InvolveComponent>());
            // The second half of the note on the crate in the hall, before it is taken.
            play.Seconds(8.f);
            // The Maulgrim is held still, its walk of the wake-up over: the pictures show the
            // rooms, not a chase.
            if (auto* enemy = EnemyController::Instance()) enemy->Deactivate();
            play.Stand({12.6f, 0.f, 5.9f}, {13.6f, 0.62f, 4.6f});
            shot("building_hall_note.png");
            play.Take("Items/Note1Lock1");
            play.Take("Items/Note2Lock1");
            play.Seconds(4.f);
            // Before the keypad by the code door, with the whole note in hand.
            s_code = play.CodeOn("Items/FullNote");
            play.Stand({9.05f, 0.f, 7.f}, {8.f, 1.35f, 7.f});
            shot("building_keypad.png");
            // Three figures typed.
            for (int i = 0; i < 3; ++i)
                play.Use("Keypads/KeypadCorridor/Key" + s_code.substr(std::size_t(i), 1));
            s_typed = screen->Shown();
            shot("building_keypad_typing.png");
            // The last three wrong.
            s_wrongEntry = s_code.substr(0, 3);
            for (int i = 3; i < 6; ++i) {
                std::string wrong(1, char('0' + (s_code[std::size_t(i)] - '0' + 1) % 10));
                s_wrongEntry += wrong;
                play.Use("Keypads/KeypadCorridor/Key" + wrong);
            }
            s_wrongShown = screen->Shown();
            shot("building_keypad_wrong.png");
            play.Seconds(2.f);
            s_afterWrong = screen->Shown();
            play.Type("Keypads/KeypadCorridor", s_code);
            play.Seconds(1.f);
            s_rightShown = screen->Shown();
            play.Stand({9.05f, 0.f, 7.f}, {8.f, 1.35f, 7.f});
            shot("building_keypad_right.png");
            // Through the open door: the corridor to the library, by its own light.
            play.Stand({8.9f, 0.f, 6.0f}, {6.5f, 1.2f, 7.5f});
            shot("building_corridor.png");
            play.Take("Items/KeyBronze");
            play.Use("Doors/StoreroomDoor");
            play.Take("Items/BronzeSymbol");
        }
        play.EndChapterOne();
        if (!QuestSystem::Instance() || QuestSystem::Instance()->CurrentQuestId() != "ChapterTwo") {
            s_failure = "chapter Two did not start";
            return;
        }
        if (auto* enemy = EnemyController::Instance()) enemy->Deactivate();
        {
            mg::LogCapture slips;
            play.Take("Items/GreenKey");
            play.Use("Doors/GreenDoor");
            play.Use("Doors/FarCorridorDoor");
        }
        // Up the stairs and along the far corridor: the title and the save notice are gone.
        play.Seconds(10.f);
        // In at the gallery's west door, the first code part on the cabinet at its far end.
        play.Stand({9.4f, 3.4f, 13.3f}, {13.8f, 4.2f, 15.4f});
        shot("building_gallery.png");
        // Every room from near one end looking along it, by its own lights only: the lamp is found
        // in chapter Four.
        const fs::path content = MAULGRIM_SOURCE_CONTENT;
        nlohmann::json level = nlohmann::json::parse(std::ifstream(content / "levels" / "building.json"));
        fs::create_directories(s_dir / "rooms");
        for (const auto& r : level["rooms"]) {
            if (r.value("outdoor", false)) continue;
            const float x0 = r["x"][0], x1 = r["x"][1], z0 = r["z"][0], z1 = r["z"][1];
            const float y = level["storeys"][r["storey"].get<std::string>()]["floor"];
            const bool alongX = x1 - x0 >= z1 - z0;
            const float cx = (x0 + x1) / 2, cz = (z0 + z1) / 2;
            const mg::Vector3 feet = alongX ? mg::Vector3(x0 + 0.2f * (x1 - x0), y, cz)
                                            : mg::Vector3(cx, y, z0 + 0.2f * (z1 - z0));
            const mg::Vector3 look = alongX ? mg::Vector3(x1, y + 1.f, cz) : mg::Vector3(cx, y + 1.f, z1);
            play.Stand(feet, look);
            const std::string name = r["name"];
            shot(("rooms/" + name + ".png").c_str());
            s_rooms.push_back(name);
        }
        s_done = true;
    }

    void SetUp() override {
        if (s_dir.empty())
            GTEST_SKIP() << "no DISPLAY: the window is not tested here (.ci/run runs this under Xvfb)";
        ASSERT_TRUE(s_failure.empty()) << s_failure;
        ASSERT_TRUE(s_done);
    }

    static inline fs::path s_dir;
    static inline std::string s_failure;
    static inline std::string s_code, s_typed, s_wrongEntry, s_wrongShown, s_afterWrong, s_rightShown;
    static inline std::vector<std::string> s_rooms;
    static inline bool s_done = false;
};

TEST_F(DesktopBuildingShotsTest, TheKeypadShowsItsFiguresAndWhatIsTypedAndSaysWrongAndRight) {
    ASSERT_EQ(s_code.size(), 6u);
    EXPECT_EQ(s_typed, s_code.substr(0, 3)) << "the screen shows the entry so far";
    EXPECT_EQ(s_wrongShown, s_wrongEntry) << "a refused entry stays on the screen a moment";
    EXPECT_EQ(s_afterWrong, "") << "and then goes";
    EXPECT_EQ(s_rightShown, s_code) << "the right code stays on the screen";

    // The keypad in the middle of the view, in fractions of the screen from the bottom-left: its
    // screen above its keys.
    struct Box {
        double x0, y0, x1, y1;
    };
    const Box screen{0.45, 0.57, 0.55, 0.625}, keys{0.45, 0.36, 0.55, 0.56};
    auto count = [](const Picture& p, const Box& b, auto like) {
        return Count(p, b.x0, b.y0, b.x1, b.y1, like);
    };
    auto lit = [](const std::uint8_t* c) { return Luma(c) > 100; };
    Picture idle = ReadPicture(s_dir / "building_keypad.png");
    Picture typing = ReadPicture(s_dir / "building_keypad_typing.png");
    Picture wrong = ReadPicture(s_dir / "building_keypad_wrong.png");
    Picture right = ReadPicture(s_dir / "building_keypad_right.png");
    for (const Picture* p : {&idle, &typing, &wrong, &right})
        ASSERT_EQ(p->width, 1280);
    // The figures on the key caps, pale on dark caps: some of the keys' area, far from all of it.
    EXPECT_GT(count(idle, keys, lit), 400) << "the figures on the keys";
    EXPECT_LT(count(idle, keys, lit), 4000) << "figures, not a pale slab";
    // A dark screen before a key is pressed, three glowing figures after three.
    EXPECT_LT(count(idle, screen, Pale), 50);
    EXPECT_GT(count(typing, screen, Pale), 150) << "the typed figures on the screen";
    // Red for the wrong code, green for the right one, and neither before.
    EXPECT_LT(count(idle, screen, Reddish), 100);
    EXPECT_LT(count(idle, screen, Greenish), 100);
    EXPECT_GT(count(wrong, screen, Reddish), 1500) << "the screen turns red";
    EXPECT_GT(count(right, screen, Greenish), 1500) << "the screen turns green";
}

TEST_F(DesktopBuildingShotsTest, TheHallsNoteHalfStandsOutFromTheCrateItLiesOn) {
    Picture p = ReadPicture(s_dir / "building_hall_note.png");
    ASSERT_EQ(p.width, 1280);
    // The paper in the middle of the view against the crate and floor around it.
    const double paper = MeanLuma(p, 0.45, 0.4, 0.55, 0.6);
    const double around = MeanLuma(p, 0.2, 0.1, 0.8, 0.9);
    EXPECT_GT(paper, around * 1.5) << "the note is brighter than what it lies on";
    EXPECT_GT(around, 12.0) << "the hall is lit enough to walk";
}

TEST_F(DesktopBuildingShotsTest, TheCorridorBehindTheCodeDoorAndTheGalleryAreLitEnoughToFindTheWay) {
    for (const char* name : {"building_corridor.png", "building_gallery.png"}) {
        Picture p = ReadPicture(s_dir / name);
        ASSERT_EQ(p.width, 1280) << name;
        EXPECT_GT(MeanLuma(p, 0, 0, 1, 1), 14.0) << name;
        // Something to walk by: no quarter of the view is pitch dark.
        for (double x : {0.0, 0.5})
            for (double y : {0.0, 0.5})
                EXPECT_GT(MeanLuma(p, x, y, x + 0.5, y + 0.5), 8.0) << name << " at " << x << "," << y;
    }
}

TEST_F(DesktopBuildingShotsTest, EveryRoomHasLightEnoughOfItsOwnToWalkThrough) {
    EXPECT_GE(s_rooms.size(), 20u);
    for (const std::string& room : s_rooms) {
        Picture p = ReadPicture(s_dir / "rooms" / (room + ".png"));
        ASSERT_EQ(p.width, 1280) << room;
        // The world only, inside the buttons round the edges: most of it shows something to walk
        // by, a darker corner aside.
        const double mean = MeanLuma(p, 0.25, 0.2, 0.85, 0.85);
        const int seen = Count(p, 0.25, 0.2, 0.85, 0.85, [](const std::uint8_t* c) { return Luma(c) > 12; });
        const double share = double(seen) / (int(0.6 * p.width) * int(0.65 * p.height));
        std::printf("%-18s mean %5.1f, seen %4.2f\n", room.c_str(), mean, share);
        EXPECT_GT(mean, 12.0) << room;
        EXPECT_GT(share, 0.5) << room << ": a dark corner is fine, a dark room is not";
    }
}

}  // namespace

#endif
