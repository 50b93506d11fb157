/*
 * Runs the game binary with scripted commands and checks the touch layout editor in the
 * screenshots it leaves. SetUpTestSuite does all the runs once, in a fixed order: a headless run
 * stores the language and layout in a private data directory, and the windowed runs after it start
 * from those preferences. The tests only read the pictures and count label-coloured pixels in
 * boxes, after SetUp has made sure that every run exited with 0.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "Platform/Rendering/TextureCache.h"
#include "Support/ScreenshotPicture.h"

#ifdef MAULGRIM_BINARY

namespace {

using mgtest::CommonestShare;
using mgtest::Picture;
using mgtest::ReadPicture;

namespace fs = std::filesystem;

// Pixels near the labels' bone colour inside a box given in fractions of the screen.
int BonePixels(const Picture& p, double x0, double y0, double x1, double y1) {
    int n = 0;
    // Rows count from the bottom of the picture and the end of a range is left out: 0.02 to 0.08
    // of 720 covers rows 14 to 56.
    for (int y = int(y0 * p.height); y < int(y1 * p.height); ++y)
        for (int x = int(x0 * p.width); x < int(x1 * p.width); ++x) {
            const std::uint8_t* c = p.At(x, y);
            // The bytes are promoted to int before the subtraction, so a darker channel gives a
            // negative difference instead of wrapping. All three channels have to be within 40.
            n += std::abs(c[0] - 217) <= 40 && std::abs(c[1] - 204) <= 40 && std::abs(c[2] - 181) <= 40;
        }
    return n;
}

// A left-handed layout at 16:9: the stick bottom right, the buttons mirrored to the left.
const char* kLeftHanded =
    "FearWard=0.0859,0.6019,0.1574;Interact=0.1589,0.2824,0.2500;Lamp=0.3073,0.1620,0.1759;"
    "Stick=0.8594,0.2500,0.3333";

class DesktopLayoutEditorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const char* display = std::getenv("DISPLAY");
        // Returning here leaves s_dir empty, which SetUp takes as the sign to skip.
        if (!display || !*display) return;
        s_dir = fs::path(MAULGRIM_BINARY).parent_path() / "screenshots";
        fs::create_directories(s_dir);
        // The process id keeps test processes running at the same time out of each other's
        // preferences.
        fs::path data = fs::temp_directory_path() / ("maulgrim-layout-shots-" + std::to_string(::getpid()));
        fs::create_directories(data);
        std::string bin = std::string("MAULGRIM_DATA_DIR=") + data.string() + " " + MAULGRIM_BINARY;
        fs::path log = s_dir / "layout-run.log";
        std::string quiet = " >>" + log.string() + " 2>&1";
        // Every run appends to this log, so an old one is removed first.
        fs::remove(log);
        auto run = [&](const std::string& name, const std::string& args, const std::string& commands) {
            fs::path file = data / (name + ".txt");
            // The temporary stream closes at the end of this statement, so the script is fully
            // written before the game reads it.
            std::ofstream(file) << commands;
            // The exit code is kept rather than checked here, so later runs still happen and SetUp
            // reports the failure.
            s_codes.push_back(std::system((bin + " " + args + " --script " + file.string() + quiet).c_str()));
        };
        auto shot = [&](const std::string& name) {
            return "{\"cmd\":\"screenshot\",\"file\":\"" + (s_dir / (name + ".png")).string() + "\"}\n";
        };
        // Stores the preferences that the next windowed runs start from; it stays in force until
        // the next call.
        auto profile = [&](const std::string& english, const std::string& layout) {
            std::string commands =
                "{\"cmd\":\"pref.set\",\"key\":\"PrivacyPolicyAccepted\",\"type\":\"int\",\"value\":1}\n"
                "{\"cmd\":\"pref.set\",\"key\":\"FearWardUsed\",\"type\":\"int\",\"value\":1}\n"
                "{\"cmd\":\"pref.set\",\"key\":\"EnglishLocalization\",\"type\":\"string\",\"value\":\"" +
                english + "\"}\n";
            // Without a layout the key is deleted, not set to an empty text, so that the authored
            // layout applies. The 1.78 in the key is the screen's shape, 1280 / 720.
            commands +=
                layout.empty()
                    ? "{\"cmd\":\"pref.delete\",\"key\":\"TouchLayout1.78\"}\n"
                    : "{\"cmd\":\"pref.set\",\"key\":\"TouchLayout1.78\",\"type\":\"string\",\"value\":\"" +
                          layout + "\"}\n";
            run("profile", "--headless", commands);
        };
        const std::string toEditor =
            "{\"cmd\":\"press\",\"ref\":\"GameScreenUIController._optionsButton\"}\n"
            "{\"cmd\":\"frames\",\"n\":3}\n"
            "{\"cmd\":\"press\",\"path\":\"TestHouse:Options/Panel/Window/Layout\"}\n"
            "{\"cmd\":\"frames\",\"n\":3}\n";
        // The editor over the test house on the authored layout, in English.
        profile("Yes", "");
        run("editor", "--scene TestHouse",
            "{\"cmd\":\"frames\",\"n\":10}\n" + toEditor + shot("layout_editor"));
        // A left-handed player in Russian: the play screen, then the editor on that layout.
        profile("No", kLeftHanded);
        // The play screen is pictured before toEditor runs, since the editor would then lie over
        // it.
        run("left", "--scene TestHouse",
            "{\"cmd\":\"frames\",\"n\":10}\n" + shot("layout_play_left") + toEditor +
                shot("layout_editor_left_ru"));
        // The menu has no play screen: the editor there shows its own copies, on the same layout.
        run("menu", "--scene SC_MainMenu",
            "{\"cmd\":\"frames\",\"n\":20}\n"
            "{\"cmd\":\"press\",\"ref\":\"MainMenuUIController._optionsButton\"}\n"
            "{\"cmd\":\"frames\",\"n\":3}\n"
            "{\"cmd\":\"press\",\"path\":\"SC_MainMenu:Options/Panel/Window/Layout\"}\n"
            "{\"cmd\":\"frames\",\"n\":3}\n" +
                shot("layout_editor_menu_ru"));
        // Only the scripts and preferences go; the pictures and the log stay in s_dir, for the
        // tests still to run and for a look after a failure.
        fs::remove_all(data);
    }

    void SetUp() override {
        if (s_dir.empty())
            GTEST_SKIP() << "no DISPLAY: the window is not tested here (.ci/run runs this under Xvfb)";
        // A fatal failure in SetUp keeps the test body from running, so pictures from a broken run
        // are not judged.
        for (int code : s_codes)
            ASSERT_EQ(code, 0) << "see " << (s_dir / "layout-run.log");
    }

    // The checks are EXPECT because ASSERT can only be used in functions returning void; the
    // picture is returned even when one fails.
    Picture Shot(const std::string& name) {
        Picture p = ReadPicture(s_dir / (name + ".png"));
        EXPECT_EQ(p.width, 1280) << name;
        EXPECT_EQ(p.height, 720) << name;
        EXPECT_LT(CommonestShare(p), 0.9) << name << " is nearly one colour";
        return p;
    }

    static fs::path s_dir;
    static std::vector<int> s_codes;
};

fs::path DesktopLayoutEditorTest::s_dir;
std::vector<int> DesktopLayoutEditorTest::s_codes;

TEST_F(DesktopLayoutEditorTest, TheEditorShowsTheControlsWithTheirNamesWhereThePlayScreenHasThem) {
    Picture p = Shot("layout_editor");
    EXPECT_GT(BonePixels(p, 0.3, 0.84, 0.45, 0.94), 200) << "reset";
    EXPECT_GT(BonePixels(p, 0.57, 0.84, 0.7, 0.94), 200) << "done";
    EXPECT_GT(BonePixels(p, 0.2, 0.6, 0.8, 0.67), 1000) << "how to move and resize";
    EXPECT_GT(BonePixels(p, 0.08, 0.02, 0.2, 0.08), 100) << "the stick's name under it, bottom left";
    // This box mirrors the one above about the screen's middle, 0.08 to 0.2 against 0.8 to 0.92.
    // Checking both sides tells a moved name from one drawn twice.
    EXPECT_LT(BonePixels(p, 0.8, 0.02, 0.92, 0.08), 20) << "nothing named bottom right";
    EXPECT_LT(BonePixels(p, 0.12, 0.5, 0.4, 0.62), 30) << "the options window's labels are put away";
}

TEST_F(DesktopLayoutEditorTest, ALeftHandedLayoutIsDrawnOnThePlayScreenAndInTheEditorOfBothScenes) {
    Picture play = Shot("layout_play_left");
    // The ward's count rides with its button to the left.
    EXPECT_GT(BonePixels(play, 0.09, 0.52, 0.14, 0.58), 20) << "the ward's count at the left";
    // The same box mirrored to the right: a count that stayed behind when its button moved would
    // show up here.
    EXPECT_LT(BonePixels(play, 0.92, 0.52, 0.97, 0.58), 5) << "none where it was authored";
    for (const char* name : {"layout_editor_left_ru", "layout_editor_menu_ru"}) {
        Picture p = Shot(name);
        EXPECT_GT(BonePixels(p, 0.8, 0.02, 0.92, 0.08), 100) << name << ": the stick's name, bottom right";
        EXPECT_LT(BonePixels(p, 0.08, 0.02, 0.2, 0.08), 20) << name << ": nothing named bottom left";
        // One box spans both labels, so the limit is 400, the sum of the two separate limits of
        // 200 used for the English editor.
        EXPECT_GT(BonePixels(p, 0.3, 0.84, 0.7, 0.94), 400) << name << ": reset and done";
    }
}

}  // namespace

#endif
