#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "App/DesktopHost.h"
#include "Core/ComplexityController.h"
#include "Enemy/EnemyController.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Rendering/TextureCache.h"
#include "Platform/UI/Text.h"
#include "QuestSystems/GameActions.h"
#include "QuestSystems/QuestSystem.h"
#include "QuestSystems/TutorialController.h"
#include "Support/ChapterPlay.h"
#include "Support/ScreenshotPicture.h"
#include "UI/GameScreenUIController.h"
#include "UI/InventoryUIController.h"
#include "World/PickUpComponent.h"

#ifdef MAULGRIM_BINARY

namespace {

using mgtest::Picture;
using mgtest::ReadPicture;

namespace fs = std::filesystem;

// Pixels near `rgb` inside a box given in fractions of the screen.
int ChapterTwoScreenshotPixelsLike(const Picture& p, int r, int g, int b, int tolerance, double x0, double y0,
                                   double x1, double y1) {
    int n = 0;
    for (int y = int(y0 * p.height); y < int(y1 * p.height); ++y)
        for (int x = int(x0 * p.width); x < int(x1 * p.width); ++x) {
            const std::uint8_t* c = p.At(x, y);
            n += std::abs(c[0] - r) <= tolerance && std::abs(c[1] - g) <= tolerance &&
                 std::abs(c[2] - b) <= tolerance;
        }
    return n;
}

// Pixels brighter than `luma` inside a box given in fractions of the screen.
int BrightPixels(const Picture& p, int luma, double x0, double y0, double x1, double y1) {
    int n = 0;
    for (int y = int(y0 * p.height); y < int(y1 * p.height); ++y)
        for (int x = int(x0 * p.width); x < int(x1 * p.width); ++x) {
            const std::uint8_t* c = p.At(x, y);
            n += 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2] > luma;
        }
    return n;
}

// Chapter Two as the player meets it in a window: chapter One played to its end in the house, then
// the bedroom with the marked bed on the first entry (the hiding hint up, the second code part
// still on the nightstand) and the attic keypad with the code key in hand. The Maulgrim is held
// still, so the pictures are not a race against it.
class ChapterTwoScreenshotTest : public ::testing::Test {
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
        // A player this far has long dragged the stick, looked round and opened the task list: the
        // first lessons are done.
        if (auto* tutorial = runtime.engine().FindFirst<TutorialController>()) {
            tutorial->OnJoystickDragged();
            tutorial->OnRotated();
            play.Seconds(1.f);  // the task button's lesson comes half a second after the look
            tutorial->OnTaskClicked();
        }
        play.PlayChapterOneToTheSymbol();
        play.EndChapterOne();
        if (!QuestSystem::Instance() || QuestSystem::Instance()->CurrentQuestId() != "ChapterTwo") {
            s_failure = "chapter Two did not start";
            return;
        }
        if (auto* enemy = EnemyController::Instance()) enemy->Deactivate();
        {
            mg::LogCapture slips;  // the green key's line goes with the key and with the door
            play.Take("Items/GreenKey");
            play.Use("Doors/GreenDoor");
            play.Use("Doors/FarCorridorDoor");
        }
        play.Take("Items/KeyCode1");
        // The walk up to the gallery and along the far corridor: the title and the save notice are gone.
        play.Seconds(10.f);

        // In at the bedroom door, into the hiding zone, the marked bed ahead by the nightstand.
        play.Stand({4.9f, 3.4f, 11.6f}, {2.6f, 3.9f, 14.9f});
        play.Seconds(1.f);
        s_hintShown = HelpText(runtime.engine());
        host->Screenshot(s_dir / "ch2_bedroom.png");

        play.Take("Items/KeyCode2");
        play.Use("Doors/UpperEastDoor");
        // Through the east door: the attic door and its keypad on the corridor's east wall.
        play.Stand({16.3f, 3.4f, 11.7f}, {18.f, 4.35f, 13.5f});
        play.Seconds(1.f);
        host->Screenshot(s_dir / "ch2_keypad.png");
        // The code key's description, where the player reads the attic's code.
        auto* inventory = runtime.engine().FindFirst<InventoryUIController>();
        mg::GameObject* key = play.Find("Items/FullKeyCode");
        if (inventory && key)
            inventory->ShownItemDescription(key->GetComponent<PickUpComponent>()->GetItem());
        s_code = play.CodeOn("Items/FullKeyCode");
        play.Frames(3);
        host->Screenshot(s_dir / "ch2_code_key.png");
        s_done = true;
    }

    static std::string HelpText(mg::Engine& engine) {
        auto* screen = engine.FindFirst<GameScreenUIController>();
        mg::GameObject* box = screen ? screen->HelpPopup() : nullptr;
        if (!box || !box->activeInHierarchy()) return "";
        auto* text = box->GetComponentInChildren<mg::Text>();
        return text ? text->text : "";
    }

    void SetUp() override {
        if (s_dir.empty())
            GTEST_SKIP() << "no DISPLAY: the window is not tested here (.ci/run runs this under Xvfb)";
        ASSERT_TRUE(s_failure.empty()) << s_failure;
        ASSERT_TRUE(s_done);
    }

    static inline fs::path s_dir;
    static inline std::string s_failure;
    static inline std::string s_hintShown;
    static inline std::string s_code;
    static inline bool s_done = false;
};

TEST_F(ChapterTwoScreenshotTest, TheBedroomShowsTheMarkedBedWithTheHidingHint) {
    EXPECT_EQ(s_hintShown, "It is hunting you now. Hide in the bed marked with a chalk cross.")
        << "walking into the bedroom shows the hint";
    Picture p = ReadPicture(s_dir / "ch2_bedroom.png");
    ASSERT_EQ(p.width, 1280);
    // The chalk cross on the headboard, pale against the dark room, in the middle of the view.
    EXPECT_GT(BrightPixels(p, 120, 0.3, 0.3, 0.7, 0.8), 200) << "the marked bed";
}

TEST_F(ChapterTwoScreenshotTest, TheAtticKeypadStandsBesideItsDoorAndTheCodeKeyTellsTheCode) {
    Picture p = ReadPicture(s_dir / "ch2_keypad.png");
    ASSERT_EQ(p.width, 1280);
    EXPECT_EQ(s_code.size(), 6u);
    // The keypad's lit green screen.
    EXPECT_GT(ChapterTwoScreenshotPixelsLike(p, 20, 80, 40, 40, 0.3, 0.3, 0.9, 0.9), 20)
        << "the keypad's screen";
    Picture d = ReadPicture(s_dir / "ch2_code_key.png");
    ASSERT_EQ(d.width, 1280);
    EXPECT_GT(BrightPixels(d, 150, 0.2, 0.2, 0.8, 0.8), 1500) << "the description's text";
}

}  // namespace

#endif
