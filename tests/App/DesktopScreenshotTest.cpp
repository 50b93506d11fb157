#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "Platform/Rendering/TextureCache.h"
#include "Support/ScreenshotPicture.h"

#ifdef MAULGRIM_BINARY

namespace {

using mgtest::CommonestShare;
using mgtest::Picture;
using mgtest::ReadPicture;

namespace fs = std::filesystem;

double LumaDeviation(const Picture& p) {
    double sum = 0, sq = 0;
    int n = p.width * p.height;
    for (int i = 0; i < n; ++i) {
        const std::uint8_t* c = &p.rgba[static_cast<std::size_t>(i) * 4];
        double l = 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
        sum += l;
        sq += l * l;
    }
    double mean = sum / n;
    return std::sqrt(std::max(0.0, sq / n - mean * mean));
}

// The shipped content with two more scenes: the test house with the player in the study facing the
// Maulgrim, which stands without a route (and so does nothing) where the house puts it; and the same
// meeting with the Maulgrim on its route, so it sees the player ahead of it and kills.
fs::path ContentWithEnemyView(const fs::path& root) {
    const fs::path shipped = MAULGRIM_SOURCE_CONTENT;
    fs::create_directories(root / "scenes");
    for (const auto& entry : fs::directory_iterator(shipped))
        if (entry.path().filename() != "scenes")
            fs::create_directory_symlink(entry.path(), root / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(shipped / "scenes"))
        fs::create_symlink(entry.path(), root / "scenes" / entry.path().filename());
    nlohmann::json house = nlohmann::json::parse(std::ifstream(shipped / "scenes" / "TestHouse.json"));
    nlohmann::json caught = house;
    for (auto& o : caught["objects"])
        if (o.value("template", "") == "Player") {
            o["position"] = {7.4, 1.2, 2.2};
            o["rotation"] = {0, 90, 0};
        }
    std::ofstream(root / "scenes" / "TestHouseCaught.json") << caught.dump(1);
    for (auto& o : house["objects"]) {
        if (o.value("template", "") == "Player") {
            o["position"] = {7.4, 1.2, 2.2};
            o["rotation"] = {0, 90, 0};
            o["children"] = {{{"name", "Camera"}, {"rotation", {-3, 0, 0}}}};
        }
        if (o.value("template", "") == "Enemy")
            for (auto& c : o["components"])
                if (c["type"] == "EnemyController") c["_wayPoints"] = nlohmann::json::array();
    }
    std::ofstream(root / "scenes" / "TestHouseEnemyView.json") << house.dump(1);
    // The building's hall seen from its south-west corner towards the altar, with its polished
    // floor.
    nlohmann::json hall = nlohmann::json::parse(std::ifstream(shipped / "scenes" / "SC_Game.json"));
    for (auto& o : hall["objects"])
        if (o.value("template", "") == "Player") {
            o["position"] = {9.0, 0.0, 4.8};
            o["rotation"] = {0, 40, 0};
        }
    std::ofstream(root / "scenes" / "SC_GameHall.json") << hall.dump(1);
    return root;
}

// Pixels near `rgb` inside a box given in fractions of the screen.
int DesktopScreenshotPixelsLike(const Picture& p, int r, int g, int b, int tolerance, double x0, double y0,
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

class DesktopScreenshotTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) return;
        s_dir = fs::path(MAULGRIM_BINARY).parent_path() / "screenshots";
        fs::create_directories(s_dir);
        fs::path data = fs::temp_directory_path() / ("maulgrim-shots-" + std::to_string(::getpid()));
        fs::create_directories(data);
        std::string bin = std::string("MAULGRIM_DATA_DIR=") + data.string() + " " + MAULGRIM_BINARY;
        fs::path log = s_dir / "run.log";
        std::string quiet = " >>" + log.string() + " 2>&1";
        fs::remove(log);
        // The splash while the title rises, the menu after it settles.
        s_codes.push_back(std::system(
            (bin + " --screenshot " + (s_dir / "splash.png").string() + " --frames 90" + quiet).c_str()));
        // A first start shows the privacy notice over the menu.
        s_codes.push_back(std::system((bin + " --scene SC_MainMenu --screenshot " +
                                       (s_dir / "privacy.png").string() + " --frames 30" + quiet)
                                          .c_str()));
        // From here on the notice is accepted and a ward used, so the menu shows bare.
        auto prefs = [&](const char* english) {
            fs::path file = data / "prefs.txt";
            std::ofstream(file)
                << "{\"cmd\":\"pref.set\",\"key\":\"PrivacyPolicyAccepted\",\"type\":\"int\",\"value\":1}\n"
                   "{\"cmd\":\"pref.set\",\"key\":\"FearWardUsed\",\"type\":\"int\",\"value\":1}\n"
                   "{\"cmd\":\"pref.set\",\"key\":\"EnglishLocalization\",\"type\":\"string\",\"value\":\""
                << english << "\"}\n";
            return std::system((bin + " --headless --script " + file.string() + quiet).c_str());
        };
        // The menu, then the chapter window over it, in one language.
        auto menu = [&](const std::string& suffix) {
            fs::path file = data / ("menu" + suffix + ".txt");
            std::ofstream(file) << "{\"cmd\":\"frames\",\"n\":30}\n"
                                   "{\"cmd\":\"screenshot\",\"file\":\""
                                << (s_dir / ("menu" + suffix + ".png")).string()
                                << "\"}\n"
                                   "{\"cmd\":\"press\",\"ref\":\"MainMenuUIController._startButton\"}\n"
                                   "{\"cmd\":\"frames\",\"n\":10}\n"
                                   "{\"cmd\":\"screenshot\",\"file\":\""
                                << (s_dir / ("chapters" + suffix + ".png")).string()
                                << "\"}\n"
                                   "{\"cmd\":\"press\",\"ref\":\"Progress._exitBtn\"}\n"
                                   "{\"cmd\":\"press\",\"ref\":\"MainMenuUIController._fearWardButton\"}\n"
                                   "{\"cmd\":\"frames\",\"n\":3}\n"
                                   "{\"cmd\":\"screenshot\",\"file\":\""
                                << (s_dir / ("rewards" + suffix + ".png")).string()
                                << "\"}\n"
                                   "{\"cmd\":\"press\",\"ref\":\"FearWardPopupController._closeButton\"}\n"
                                   "{\"cmd\":\"press\",\"ref\":\"MainMenuUIController._optionsButton\"}\n"
                                   "{\"cmd\":\"frames\",\"n\":5}\n"
                                   "{\"cmd\":\"screenshot\",\"file\":\""
                                << (s_dir / ("menu_options" + suffix + ".png")).string() << "\"}\n";
            return std::system((bin + " --scene SC_MainMenu --script " + file.string() + quiet).c_str());
        };
        s_codes.push_back(prefs("No"));
        s_codes.push_back(menu("_ru"));
        s_codes.push_back(prefs("Yes"));
        s_codes.push_back(menu(""));
        // Start chapter One from the chapter window, the loading screen filling its bar (it fades
        // in for 20 frames, then the room loads over a few more) and then asking for a tap,
        // continue into the room.
        fs::path script = data / "walk.txt";
        std::ofstream(script)
            << "{\"cmd\":\"frames\",\"n\":20}\n"
               "{\"cmd\":\"press\",\"ref\":\"MainMenuUIController._startButton\"}\n"
               "{\"cmd\":\"frames\",\"n\":2}\n"
               "{\"cmd\":\"press\",\"path\":\"SC_MainMenu:ChapterSelect/Window/Chapters/One/Enabled\"}\n"
               "{\"cmd\":\"frames\",\"n\":23}\n"
               "{\"cmd\":\"screenshot\",\"file\":\"" +
                   (s_dir / "loading_progress.png").string() +
                   "\"}\n"
                   "{\"cmd\":\"seconds\",\"s\":2}\n"
                   "{\"cmd\":\"screenshot\",\"file\":\"" +
                   (s_dir / "loading.png").string() +
                   "\"}\n"
                   "{\"cmd\":\"press\",\"ref\":\"LodingScreenUIController._continueBtn\"}\n"
                   // The wake-up walks the player from the sofa to the desk, then hands over.
                   "{\"cmd\":\"seconds\",\"s\":7}\n"
                   "{\"cmd\":\"screenshot\",\"file\":\"" +
                   (s_dir / "room.png").string() +
                   "\"}\n"
                   // The task list a new player opens first: where to go.
                   "{\"cmd\":\"press\",\"ref\":\"GameScreenUIController._openTaskMangerButton\"}\n"
                   "{\"cmd\":\"frames\",\"n\":3}\n"
                   "{\"cmd\":\"screenshot\",\"file\":\"" +
                   (s_dir / "office_tasks.png").string() + "\"}\n";
        s_codes.push_back(
            std::system((bin + " --scene SC_MainMenu --script " + script.string() + quiet).c_str()));
        // The test house: walk up to the table and look down at the key, so the context button
        // shows its pick-up picture.
        fs::path house = data / "house.txt";
        std::ofstream(house) << "{\"cmd\":\"frames\",\"n\":10}\n"
                                "{\"cmd\":\"axis\",\"name\":\"Vertical\",\"value\":0.7}\n"
                                "{\"cmd\":\"frames\",\"n\":62}\n"
                                "{\"cmd\":\"axis\",\"name\":\"Vertical\",\"value\":0}\n"
                                "{\"cmd\":\"axis\",\"name\":\"Y\",\"value\":-4}\n"
                                "{\"cmd\":\"frames\",\"n\":96}\n"
                                "{\"cmd\":\"axis\",\"name\":\"Y\",\"value\":0}\n"
                                "{\"cmd\":\"frames\",\"n\":3}\n"
                                "{\"cmd\":\"screenshot\",\"file\":\""
                             << (s_dir / "house_key.png").string() << "\"}\n";
        s_codes.push_back(
            std::system((bin + " --scene TestHouse --script " + house.string() + quiet).c_str()));
        // The Maulgrim across the study, in the study lamp's light.
        fs::path content = ContentWithEnemyView(data / "content");
        s_codes.push_back(std::system(("MAULGRIM_CONTENT_DIR=" + content.string() + " " + bin +
                                       " --scene TestHouseEnemyView --screenshot " +
                                       (s_dir / "house_enemy.png").string() + " --frames 30" + quiet)
                                          .c_str()));
        // The hall with its reflection, then a frame later with a probe that sees nothing.
        fs::path hall = data / "hall.txt";
        std::ofstream(hall) << "{\"cmd\":\"frames\",\"n\":240}\n"
                               "{\"cmd\":\"screenshot\",\"file\":\""
                            << (s_dir / "hall.png").string()
                            << "\"}\n"
                               "{\"cmd\":\"set\",\"ref\":\"ReflectionProbe.farClip\",\"value\":0.001}\n"
                               "{\"cmd\":\"frames\",\"n\":1}\n"
                               "{\"cmd\":\"screenshot\",\"file\":\""
                            << (s_dir / "hall_matte.png").string() << "\"}\n";
        s_codes.push_back(std::system(("MAULGRIM_CONTENT_DIR=" + content.string() + " " + bin +
                                       " --scene SC_GameHall --script " + hall.string() + quiet)
                                          .c_str()));
        // The shop over the menu, then a look chosen in it, and the Maulgrim wearing it across the
        // study; twice, for two looks.
        auto wear = [&](const std::string& look, bool shot) {
            fs::path file = data / ("shop_" + look + ".txt");
            std::ofstream(file) << "{\"cmd\":\"frames\",\"n\":20}\n"
                                   "{\"cmd\":\"press\",\"ref\":\"MainMenuUIController._shopBtn\"}\n"
                                   "{\"cmd\":\"frames\",\"n\":3}\n"
                                   "{\"cmd\":\"press\",\"path\":\"SC_MainMenu:Shop/Window/Items/"
                                << look << "/Select\"}\n{\"cmd\":\"frames\",\"n\":2}\n";
            if (shot)
                std::ofstream(file, std::ios::app)
                    << "{\"cmd\":\"screenshot\",\"file\":\"" << (s_dir / "shop.png").string() << "\"}\n";
            int code = std::system((bin + " --scene SC_MainMenu --script " + file.string() + quiet).c_str());
            if (code != 0) return code;
            return std::system(("MAULGRIM_CONTENT_DIR=" + content.string() + " " + bin +
                                " --scene TestHouseEnemyView --screenshot " +
                                (s_dir / ("house_" + look + ".png")).string() + " --frames 30" + quiet)
                                   .c_str());
        };
        s_codes.push_back(wear("JackOLantern", true));
        s_codes.push_back(wear("EvilSanta", false));
        // The play screen's fear-ward button with an empty purse opens the Hope window.
        fs::path wards = data / "wards.txt";
        std::ofstream(wards) << "{\"cmd\":\"frames\",\"n\":10}\n"
                                "{\"cmd\":\"press\",\"ref\":\"GameScreenUIController.fearWardButton\"}\n"
                                "{\"cmd\":\"frames\",\"n\":3}\n"
                                "{\"cmd\":\"screenshot\",\"file\":\""
                             << (s_dir / "fear_ward.png").string() << "\"}\n";
        s_codes.push_back(
            std::system((bin + " --scene TestHouse --script " + wards.string() + quiet).c_str()));
        // The settings window over the test house, in English, then in Russian after a tap on the
        // language slider's right end (1085, 240 at 1280 x 720). Last: the language stays stored.
        fs::path options = data / "options.txt";
        std::ofstream(options) << "{\"cmd\":\"frames\",\"n\":10}\n"
                                  "{\"cmd\":\"press\",\"ref\":\"GameScreenUIController._optionsButton\"}\n"
                                  "{\"cmd\":\"frames\",\"n\":3}\n"
                                  "{\"cmd\":\"screenshot\",\"file\":\""
                               << (s_dir / "options_en.png").string()
                               << "\"}\n"
                                  "{\"cmd\":\"touch\",\"x\":1085,\"y\":240}\n"
                                  "{\"cmd\":\"frames\",\"n\":3}\n"
                                  "{\"cmd\":\"screenshot\",\"file\":\""
                               << (s_dir / "options_ru.png").string() << "\"}\n";
        s_codes.push_back(
            std::system((bin + " --scene TestHouse --script " + options.string() + quiet).c_str()));
        // Caught by the Maulgrim in the study: the game-over window with why, in Russian (still
        // stored from the settings) and then in English. The kill lands about 1.2 s in, the
        // window two seconds after it.
        auto caught = [&](const std::string& suffix) {
            return std::system(("MAULGRIM_CONTENT_DIR=" + content.string() + " " + bin +
                                " --scene TestHouseCaught --screenshot " +
                                (s_dir / ("game_over" + suffix + ".png")).string() + " --frames 270" + quiet)
                                   .c_str());
        };
        s_codes.push_back(caught("_ru"));
        s_codes.push_back(prefs("Yes"));
        s_codes.push_back(caught(""));
        fs::remove_all(data);
    }

    void SetUp() override {
        if (s_dir.empty())
            GTEST_SKIP() << "no DISPLAY: the window is not tested here (.ci/run runs this under Xvfb)";
        for (int code : s_codes)
            ASSERT_EQ(code, 0) << "see " << (s_dir / "run.log");
    }

    void ExpectNotBlank(const Picture& p, const char* name) {
        ASSERT_EQ(p.width, 1280) << name;
        ASSERT_EQ(p.height, 720) << name;
        EXPECT_LT(CommonestShare(p), 0.9) << name << " is nearly one colour";
        EXPECT_GT(LumaDeviation(p), 2.0) << name << " is flat";
    }

    static fs::path s_dir;
    static std::vector<int> s_codes;
};

fs::path DesktopScreenshotTest::s_dir;
std::vector<int> DesktopScreenshotTest::s_codes;

TEST_F(DesktopScreenshotTest, SplashShowsTheVideo) {
    Picture p = ReadPicture(s_dir / "splash.png");
    ExpectNotBlank(p, "splash");
    // The title in the video's dark red, in the middle band.
    EXPECT_GT(DesktopScreenshotPixelsLike(p, 138, 16, 16, 50, 0.1, 0.3, 0.9, 0.7), 2000);
}

TEST_F(DesktopScreenshotTest, AFirstStartShowsThePrivacyNoticeOverTheMenu) {
    Picture p = ReadPicture(s_dir / "privacy.png");
    ExpectNotBlank(p, "privacy");
    EXPECT_GT(DesktopScreenshotPixelsLike(p, 138, 16, 16, 40, 0.35, 0.7, 0.65, 0.8), 1000)
        << "the notice's title";
    EXPECT_GT(DesktopScreenshotPixelsLike(p, 216, 207, 196, 40, 0.2, 0.45, 0.8, 0.65), 2000)
        << "the notice's text";
}

TEST_F(DesktopScreenshotTest, MenuShowsTitleButtonsAndTheChosenDifficultyInBothLanguages) {
    for (const char* name : {"menu", "menu_ru"}) {
        Picture p = ReadPicture(s_dir / (std::string(name) + ".png"));
        ExpectNotBlank(p, name);
        EXPECT_GT(DesktopScreenshotPixelsLike(p, 138, 16, 16, 30, 0.2, 0.7, 0.8, 0.9), 3000)
            << name << ": title letters";
        EXPECT_GT(DesktopScreenshotPixelsLike(p, 216, 207, 196, 40, 0.4, 0.53, 0.6, 0.63), 300)
            << name << ": the play label";
        for (double x : {0.27, 0.5, 0.73})
            EXPECT_GT(DesktopScreenshotPixelsLike(p, 216, 207, 196, 40, x - 0.08, 0.38, x + 0.08, 0.43), 150)
                << name << ": a label of the row under the play button, at " << x;
        for (double x : {0.27, 0.5, 0.76})
            EXPECT_GT(DesktopScreenshotPixelsLike(p, 216, 207, 196, 40, x - 0.08, 0.15, x + 0.08, 0.21), 150)
                << name << ": a difficulty label, at " << x;
        // Only the chosen difficulty, Normal on this profile, has the red rim.
        EXPECT_GT(DesktopScreenshotPixelsLike(p, 95, 30, 22, 25, 0.14, 0.13, 0.37, 0.23), 800) << name;
        EXPECT_LT(DesktopScreenshotPixelsLike(p, 95, 30, 22, 25, 0.39, 0.13, 0.61, 0.23), 300) << name;
    }
}

TEST_F(DesktopScreenshotTest, ChapterWindowShowsEnabledAndLockedChaptersApartInBothLanguages) {
    for (const char* name : {"chapters", "chapters_ru"}) {
        Picture p = ReadPicture(s_dir / (std::string(name) + ".png"));
        ExpectNotBlank(p, name);
        // Chapter One (enabled) in bright bone, chapter Two (locked) in the dim grey beside a lock.
        EXPECT_GT(DesktopScreenshotPixelsLike(p, 216, 207, 196, 40, 0.06, 0.49, 0.3, 0.55), 300)
            << name << ": chapter One";
        EXPECT_LT(DesktopScreenshotPixelsLike(p, 216, 207, 196, 40, 0.39, 0.49, 0.63, 0.55), 30)
            << name << ": chapter Two";
        EXPECT_GT(DesktopScreenshotPixelsLike(p, 111, 104, 96, 25, 0.39, 0.49, 0.63, 0.55), 200)
            << name << ": chapter Two";
        EXPECT_GT(DesktopScreenshotPixelsLike(p, 150, 142, 130, 12, 0.36, 0.48, 0.42, 0.56), 100)
            << name << ": the padlock";
        EXPECT_GT(DesktopScreenshotPixelsLike(p, 216, 207, 196, 40, 0.7, 0.07, 0.95, 0.14), 300)
            << name << ": new game";
        EXPECT_GT(DesktopScreenshotPixelsLike(p, 216, 207, 196, 40, 0.04, 0.07, 0.25, 0.14), 200)
            << name << ": back";
    }
}

TEST_F(DesktopScreenshotTest, TheMenusOptionsWindowHasNoMainMenuButton) {
    for (const char* name : {"menu_options", "menu_options_ru"}) {
        Picture p = ReadPicture(s_dir / (std::string(name) + ".png"));
        ExpectNotBlank(p, name);
        EXPECT_GT(DesktopScreenshotPixelsLike(p, 216, 207, 196, 40, 0.3, 0.1, 0.5, 0.2), 200)
            << name << ": back";
        EXPECT_LT(DesktopScreenshotPixelsLike(p, 216, 207, 196, 40, 0.55, 0.1, 0.75, 0.2), 40)
            << name << ": main menu";
    }
}

TEST_F(DesktopScreenshotTest, LoadingShowsThePictureAndBarThenTheTapText) {
    Picture progress = ReadPicture(s_dir / "loading_progress.png");
    ExpectNotBlank(progress, "loading_progress");
    EXPECT_GT(DesktopScreenshotPixelsLike(progress, 138, 16, 16, 30, 0.2, 0.1, 0.8, 0.16), 500)
        << "the bar's red fill";
    Picture tap = ReadPicture(s_dir / "loading.png");
    ASSERT_EQ(tap.width, 1280);
    EXPECT_LT(CommonestShare(tap), 0.999);  // black but for the words
    int ink = 0;
    for (int y = 0; y < int(0.25 * tap.height); ++y)
        for (int x = int(0.2 * tap.width); x < int(0.8 * tap.width); ++x) {
            const std::uint8_t* c = tap.At(x, y);
            ink += c[0] > 90 && c[1] > 85 && c[2] > 80;
        }
    EXPECT_GT(ink, 300) << "tap text letters";
}

TEST_F(DesktopScreenshotTest, RoomIsDrawnWithThePlayScreenOverIt) {
    Picture p = ReadPicture(s_dir / "room.png");
    ExpectNotBlank(p, "room");
    // The centre dot: a few pale pixels right in the middle of the dark doorway.
    int dot = 0;
    for (int y = p.height / 2 - 6; y <= p.height / 2 + 6; ++y)
        for (int x = p.width / 2 - 6; x <= p.width / 2 + 6; ++x) {
            const std::uint8_t* c = p.At(x, y);
            dot += c[0] > 110 && c[1] > 100 && c[2] > 90;
        }
    EXPECT_GE(dot, 4) << "centre dot";
}

TEST_F(DesktopScreenshotTest, TheOfficeAtTheStartListsWhereToGoInTheTaskWindow) {
    Picture p = ReadPicture(s_dir / "office_tasks.png");
    ExpectNotBlank(p, "office_tasks");
    // The standing line and chapter One's first, one under the other, in the bone colour.
    EXPECT_GT(DesktopScreenshotPixelsLike(p, 216, 207, 196, 40, 0.19, 0.65, 0.46, 0.71), 300)
        << "get out of the house";
    EXPECT_GT(DesktopScreenshotPixelsLike(p, 216, 207, 196, 40, 0.19, 0.58, 0.44, 0.64), 300)
        << "find the office key";
}

TEST_F(DesktopScreenshotTest, TheHallsPolishedFloorShowsTheRoomFaintlyAndLeavesTheRoomAboveAlone) {
    Picture shiny = ReadPicture(s_dir / "hall.png");
    Picture matte = ReadPicture(s_dir / "hall_matte.png");
    ExpectNotBlank(shiny, "hall");
    auto luma = [](const Picture& p, int x, int y) {
        const std::uint8_t* c = p.At(x, y);
        return 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
    };
    // Boxes in fractions of the screen from the bottom-left.
    auto mean = [&](const Picture& p, double x0, double y0, double x1, double y1) {
        double sum = 0.0;
        int n = 0;
        for (int y = int(y0 * p.height); y < int(y1 * p.height); ++y)
            for (int x = int(x0 * p.width); x < int(x1 * p.width); ++x, ++n)
                sum += luma(p, x, y);
        return sum / n;
    };
    auto change = [&](double x0, double y0, double x1, double y1) {
        double sum = 0.0;
        int n = 0;
        for (int y = int(y0 * shiny.height); y < int(y1 * shiny.height); ++y)
            for (int x = int(x0 * shiny.width); x < int(x1 * shiny.width); ++x, ++n)
                sum += std::abs(luma(shiny, x, y) - luma(matte, x, y));
        return sum / n;
    };
    // The boards in front of the altar (0.25..0.38 of the height) take its image; the room above
    // them is drawn alike with the probe seeing nothing.
    double floor = change(0.0, 0.25, 1.0, 0.38);
    double above = change(0.0, 0.55, 1.0, 1.0);
    EXPECT_GT(floor, 1.0) << "the floor shows the room";
    EXPECT_GT(floor, 3.0 * above) << "and only the floor";
    EXPECT_LT(above, 0.6) << "the room above is drawn the same";
    EXPECT_LT(mean(shiny, 0.3, 0.28, 0.55, 0.36), mean(shiny, 0.33, 0.38, 0.52, 0.5))
        << "a polished floor, not a mirror: its image is darker than the altar";
}

TEST_F(DesktopScreenshotTest, HouseShowsThePickUpButtonWhileAimingAtTheKey) {
    Picture p = ReadPicture(s_dir / "house_key.png");
    ExpectNotBlank(p, "house_key");
    // The pale hand of the pick-up picture, bottom right, over a dark room.
    int hand = 0;
    for (int y = int(0.2 * p.height); y < int(0.36 * p.height); ++y)
        for (int x = int(0.78 * p.width); x < int(0.9 * p.width); ++x) {
            const std::uint8_t* c = p.At(x, y);
            hand += c[0] > 110 && std::abs(c[0] - c[1]) < 20 && std::abs(c[1] - c[2]) < 20;
        }
    EXPECT_GT(hand, 2000) << "the context button is not shown";
}

TEST_F(DesktopScreenshotTest, HouseShowsTheMaulgrimWithItsRedEyes) {
    Picture p = ReadPicture(s_dir / "house_enemy.png");
    ExpectNotBlank(p, "house_enemy");
    auto red = [&p](double x0, double y0, double x1, double y1) {
        int n = 0;
        for (int y = int(y0 * p.height); y < int(y1 * p.height); ++y)
            for (int x = int(x0 * p.width); x < int(x1 * p.width); ++x) {
                const std::uint8_t* c = p.At(x, y);
                n += c[0] > 90 && c[0] > 2 * c[1] && c[0] > 2 * c[2];
            }
        return n;
    };
    auto dark = [&p](double x0, double y0, double x1, double y1) {
        int n = 0;
        for (int y = int(y0 * p.height); y < int(y1 * p.height); ++y)
            for (int x = int(x0 * p.width); x < int(x1 * p.width); ++x) {
                const std::uint8_t* c = p.At(x, y);
                n += c[0] + c[1] + c[2] < 60;
            }
        return n;
    };
    // Its glowing eyes in the white mask, just above the middle of the screen.
    EXPECT_GT(red(0.44, 0.5, 0.56, 0.72), 8) << "no red eyes";
    // The figure: a tall dark shape in the middle, much darker than the lamp-lit wall beside it.
    EXPECT_GT(dark(0.42, 0.2, 0.58, 0.8), 3 * dark(0.1, 0.2, 0.26, 0.8)) << "no dark figure";
}

TEST_F(DesktopScreenshotTest, OptionsWindowShowsItsControlsInEnglishAndInRussian) {
    Picture en = ReadPicture(s_dir / "options_en.png");
    Picture ru = ReadPicture(s_dir / "options_ru.png");
    ExpectNotBlank(en, "options_en");
    ExpectNotBlank(ru, "options_ru");
    for (const Picture* p : {&en, &ru}) {
        const char* name = p == &en ? "options_en" : "options_ru";
        // Bone-coloured words of the switches' labels, left, and the three ticks beside them.
        EXPECT_GT(DesktopScreenshotPixelsLike(*p, 216, 204, 182, 40, 0.12, 0.3, 0.38, 0.72), 1500)
            << name << ": labels";
        EXPECT_GT(DesktopScreenshotPixelsLike(*p, 216, 204, 182, 40, 0.4, 0.3, 0.48, 0.72), 1500)
            << name << ": ticks";
        // Blood in the brightness and sensitivity grooves, right.
        EXPECT_GT(DesktopScreenshotPixelsLike(*p, 126, 16, 16, 40, 0.54, 0.45, 0.7, 0.68), 3000)
            << name << ": slider fills";
    }
    // The Russian words are other words: the label column changes, and the language groove fills.
    int changed = 0;
    for (int y = int(0.3 * en.height); y < int(0.72 * en.height); ++y)
        for (int x = int(0.1 * en.width); x < int(0.38 * en.width); ++x)
            changed += std::abs(en.At(x, y)[0] - ru.At(x, y)[0]) > 60;
    EXPECT_GT(changed, 1000) << "the labels did not change language";
    EXPECT_GT(DesktopScreenshotPixelsLike(ru, 126, 16, 16, 40, 0.7, 0.3, 0.85, 0.36),
              2 * DesktopScreenshotPixelsLike(en, 126, 16, 16, 40, 0.7, 0.3, 0.85, 0.36) + 500)
        << "the language slider is not at Russian";
}

TEST_F(DesktopScreenshotTest, GameOverWindowTellsWhatCaughtThePlayerBetweenTheTitleAndTheButtons) {
    Picture en = ReadPicture(s_dir / "game_over.png");
    Picture ru = ReadPicture(s_dir / "game_over_ru.png");
    ExpectNotBlank(en, "game_over");
    ExpectNotBlank(ru, "game_over_ru");
    for (const Picture* p : {&en, &ru}) {
        const char* name = p == &en ? "game_over" : "game_over_ru";
        // The title's blood red on top, the bone-coloured line and the dimmer tip under it.
        EXPECT_GT(DesktopScreenshotPixelsLike(*p, 190, 20, 15, 45, 0.3, 0.72, 0.7, 0.84), 3000)
            << name << ": title";
        EXPECT_GT(DesktopScreenshotPixelsLike(*p, 235, 219, 194, 35, 0.2, 0.67, 0.8, 0.73), 800)
            << name << ": line";
        EXPECT_GT(DesktopScreenshotPixelsLike(*p, 179, 161, 135, 30, 0.2, 0.61, 0.8, 0.67), 800)
            << name << ": tip";
        // Nothing of the words reaches down to the first button's top edge.
        EXPECT_LT(DesktopScreenshotPixelsLike(*p, 179, 161, 135, 30, 0.2, 0.52, 0.38, 0.6), 50)
            << name << ": left of the buttons";
    }
    // The other language says it in other words.
    int changed = 0;
    for (int y = int(0.61 * en.height); y < int(0.73 * en.height); ++y)
        for (int x = int(0.2 * en.width); x < int(0.8 * en.width); ++x)
            changed += std::abs(en.At(x, y)[0] - ru.At(x, y)[0]) > 60;
    EXPECT_GT(changed, 1000) << "the reason did not change language";
}

// Pixels in a box given in fractions of the screen that pass `like`.
template <class Like>
int Count(const Picture& p, double x0, double y0, double x1, double y1, Like like) {
    int n = 0;
    for (int y = int(y0 * p.height); y < int(y1 * p.height); ++y)
        for (int x = int(x0 * p.width); x < int(x1 * p.width); ++x)
            n += like(p.At(x, y));
    return n;
}

bool Reddish(const std::uint8_t* c) {
    return c[0] > 60 && c[0] > 2 * c[1] && c[0] > 2 * c[2];
}

bool Orange(const std::uint8_t* c) {
    return c[0] > 150 && c[1] > 60 && c[1] < 170 && c[2] < 70 && c[0] > c[1] + 50;
}

bool White(const std::uint8_t* c) {
    return c[0] > 165 && c[1] > 160 && c[2] > 150;
}

TEST_F(DesktopScreenshotTest, TheShopShowsEveryLooksPictureAndTheChosenOneInUse) {
    Picture p = ReadPicture(s_dir / "shop.png");
    ExpectNotBlank(p, "shop");
    EXPECT_GT(DesktopScreenshotPixelsLike(p, 138, 16, 16, 40, 0.4, 0.85, 0.6, 0.97), 1000) << "the title";
    std::vector<int> rims;
    for (int i = 0; i < 7; ++i) {
        double x = 0.5 + (i - 3) * 262.0 / 1920.0;
        // The rendered portrait: the look before its dark red wall.
        EXPECT_GT(Count(p, x - 0.05, 0.45, x + 0.05, 0.7, Reddish), 3000) << "no picture in entry " << i;
        EXPECT_GT(DesktopScreenshotPixelsLike(p, 216, 207, 196, 40, x - 0.05, 0.22, x + 0.05, 0.29), 80)
            << "no label in entry " << i;
        rims.push_back(Count(p, x - 0.06, 0.2, x + 0.06, 0.31, Reddish));
    }
    // Jack-o'-lantern, the third, was just chosen: only its button glows red.
    for (int i = 0; i < 7; ++i)
        if (i != 2) {
            EXPECT_GT(rims[2], 2 * rims[i] + 200) << "entry " << i << " looks in use too";
        }
}

TEST_F(DesktopScreenshotTest, TheLookChosenInTheShopIsTheOneThatStandsInTheHouse) {
    Picture plain = ReadPicture(s_dir / "house_enemy.png");
    Picture jack = ReadPicture(s_dir / "house_JackOLantern.png");
    Picture santa = ReadPicture(s_dir / "house_EvilSanta.png");
    ExpectNotBlank(jack, "house_JackOLantern");
    ExpectNotBlank(santa, "house_EvilSanta");
    // The glowing pumpkin where the white mask was; none of it on the others.
    const double head[] = {0.42, 0.5, 0.58, 0.72};
    EXPECT_GT(Count(jack, head[0], head[1], head[2], head[3], Orange), 1500) << "no pumpkin head";
    EXPECT_LT(Count(plain, head[0], head[1], head[2], head[3], Orange), 400);
    EXPECT_LT(Count(santa, head[0], head[1], head[2], head[3], Orange), 400);
    // Santa: a red coat down the body and a white beard under the cap.
    EXPECT_GT(Count(santa, 0.42, 0.2, 0.58, 0.55, Reddish), 8000) << "no red coat";
    EXPECT_LT(Count(jack, 0.42, 0.2, 0.58, 0.55, Reddish), 1000);
    EXPECT_GT(Count(santa, head[0], head[1], head[2], head[3], White), 1500) << "no white beard";
}

TEST_F(DesktopScreenshotTest, AnEmptyPurseOpensTheHopeWindowOverTheHouse) {
    Picture p = ReadPicture(s_dir / "fear_ward.png");
    ExpectNotBlank(p, "fear_ward");
    // The blood-red title across the top of the window, the bone-coloured words below it.
    EXPECT_GT(DesktopScreenshotPixelsLike(p, 138, 16, 16, 40, 0.3, 0.7, 0.7, 0.8), 2000) << "no title";
    EXPECT_GT(DesktopScreenshotPixelsLike(p, 216, 207, 196, 40, 0.2, 0.58, 0.8, 0.7), 1500)
        << "no explanation";
}

TEST_F(DesktopScreenshotTest, TheRewardWindowShowsFourCountdownsInBothLanguages) {
    for (const char* name : {"rewards", "rewards_ru"}) {
        Picture p = ReadPicture(s_dir / (std::string(name) + ".png"));
        ExpectNotBlank(p, name);
        // Each of the four columns: its gold name at the top and its grey countdown at the foot.
        for (double x0 : {0.09, 0.3, 0.51, 0.72}) {
            EXPECT_GT(DesktopScreenshotPixelsLike(p, 224, 176, 80, 40, x0, 0.6, x0 + 0.19, 0.68), 400)
                << name << " name at " << x0;
            EXPECT_GT(DesktopScreenshotPixelsLike(p, 143, 135, 125, 40, x0, 0.26, x0 + 0.19, 0.33), 400)
                << name << " countdown at " << x0;
        }
    }
}

}  // namespace

#endif
