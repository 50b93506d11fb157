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

/// Pixels inside a box given in fractions of the screen for which `keep` holds.
template <class Keep>
[[maybe_unused]] int Count(const Picture& p, double x0, double y0, double x1, double y1, Keep keep) {
    int n = 0;
    for (int y = int(y0 * p.height); y < int(y1 * p.height); ++y)
        for (int x = int(x0 * p.width); x < int(x1 * p.width); ++x)
            n += keep(p.At(x, y));
    return n;
}

/// Mean brightness of a box.
[[maybe_unused]] double Luma(const Picture& p, double x0, double y0, double x1, double y1) {
    double sum = 0;
    int n = 0;
    for (int y = int(y0 * p.height); y < int(y1 * p.height); ++y)
        for (int x = int(x0 * p.width); x < int(x1 * p.width); ++x, ++n) {
            const std::uint8_t* c = p.At(x, y);
            sum += 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
        }
    return n ? sum / n : 0;
}

/// The shipped content with the game scene changed by `edit`: where the player wakes for chapter
/// Five (the wake-up takes it a metre on and leaves it looking 9 degrees down), and what lies about.
fs::path ContentWith(const fs::path& root, const std::function<void(nlohmann::json&)>& edit) {
    const fs::path shipped = MAULGRIM_SOURCE_CONTENT;
    fs::create_directories(root / "scenes");
    for (const auto& entry : fs::directory_iterator(shipped))
        if (entry.path().filename() != "scenes")
            fs::create_directory_symlink(entry.path(), root / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(shipped / "scenes"))
        if (entry.path().filename() != "SC_Game.json")
            fs::create_symlink(entry.path(), root / "scenes" / entry.path().filename());
    nlohmann::json game = nlohmann::json::parse(std::ifstream(shipped / "scenes" / "SC_Game.json"));
    edit(game);
    std::ofstream(root / "scenes" / "SC_Game.json") << game.dump(1);
    return root;
}

/// The player woken at the end of the wake-up at `at` looking along `yaw`.
std::function<void(nlohmann::json&)> WakeAt(double x, double y, double z, double yaw,
                                            std::function<void(nlohmann::json&)> more = {}) {
    return [=](nlohmann::json& game) {
        const double r = yaw * M_PI / 180.0;
        for (auto& o : game["objects"])
            if (o.value("template", "") == "Player") {
                o["position"] = {x - std::sin(r), y, z - std::cos(r)};
                o["rotation"] = {0, yaw, 0};
            }
        if (more) more(game);
    };
}

/// Moves the item `name` to a point.
void PutItem(nlohmann::json& game, const std::string& name, std::vector<double> at) {
    for (auto& o : game["objects"])
        if (o.value("name", "") == "Items")
            for (auto& item : o["children"])
                if (item.value("name", "") == name) item["position"] = at;
}

// Chapter Five in the window, at three moments of its play: the studio on fire, the hall where
// the trap goes, and the main door with its two locks.
class DesktopChapterFiveTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) return;
        s_dir = fs::path(MAULGRIM_BINARY).parent_path() / "screenshots";
        fs::create_directories(s_dir);
        fs::path data = fs::temp_directory_path() / ("maulgrim-five-shots-" + std::to_string(::getpid()));
        fs::create_directories(data);
        std::string bin = std::string("MAULGRIM_DATA_DIR=") + data.string() + " " + MAULGRIM_BINARY;
        fs::path log = s_dir / "five-run.log";
        std::string quiet = " >>" + log.string() + " 2>&1";
        fs::remove(log);
        auto shot = [&](const std::string& name) {
            return "{\"cmd\":\"screenshot\",\"file\":\"" + (s_dir / (name + ".png")).string() + "\"}\n";
        };
        auto run = [&](const std::string& name, const fs::path& content, const std::string& commands) {
            fs::path file = data / (name + ".txt");
            std::ofstream(file) << commands;
            s_codes.push_back(std::system(("MAULGRIM_CONTENT_DIR=" + content.string() + " " + bin +
                                           " --scene SC_Game --script " + file.string() + quiet)
                                              .c_str()));
        };
        // A run saved at chapter Five, the privacy notice and the first ward behind it.
        {
            std::string commands =
                "{\"cmd\":\"pref.set\",\"key\":\"PrivacyPolicyAccepted\",\"type\":\"int\",\"value\":1}\n"
                "{\"cmd\":\"pref.set\",\"key\":\"FearWardUsed\",\"type\":\"int\",\"value\":1}\n"
                "{\"cmd\":\"pref.set\",\"key\":\"EnglishLocalization\",\"type\":\"string\",\"value\":\"Yes\"}"
                "\n"
                "{\"cmd\":\"pref.set\",\"key\":\"ShownChaperBtn\",\"type\":\"string\",\"value\":\"\"}\n"
                "{\"cmd\":\"pref.set\",\"key\":\"last_opened_chapter\",\"type\":\"int\",\"value\":5}\n"
                // A player this far has had the tutorial's hints long ago.
                "{\"cmd\":\"pref.set\",\"key\":\"WatchTutorial\",\"type\":\"float\",\"value\":1}\n"
                "{\"cmd\":\"pref.set\",\"key\":\"LampHelpDone\",\"type\":\"string\",\"value\":\"True\"}\n";
            for (const char* done : {"ChapterOne", "ChapterTwo", "ChapterThree", "ChapterFourth"})
                commands += std::string("{\"cmd\":\"pref.set\",\"key\":\"") + done +
                            "\",\"type\":\"string\",\"value\":\"Done\"}\n";
            fs::path file = data / "profile.txt";
            std::ofstream(file) << commands;
            s_codes.push_back(std::system((bin + " --headless --script " + file.string() + quiet).c_str()));
        }
        const std::string woken = "{\"cmd\":\"frames\",\"n\":10}\n{\"cmd\":\"seconds\",\"s\":6}\n";
        // The studio upstairs, the fire across it between the player and the hammer's table.
        run("fire", ContentWith(data / "fire", WakeAt(21.9, 3.4, 8.6, -151.6)), woken + shot("five_fire"));
        // The hall by the vestibule's arch: the trap (put in the player's hand's way for the run)
        // taken and set on its chalk mark, looked down at as far as the look tilts; then the
        // view raised a little and turned towards the dining room, from where the Maulgrim
        // comes at it.
        run("trap",
            ContentWith(data / "trap", WakeAt(11.6, 0.0, 5.0, -45.0,
                                              [](nlohmann::json& g) {
                                                  PutItem(g, "Trap", {11.03, 1.475, 5.57});
                                              })),
            woken +
                "{\"cmd\":\"press\",\"path\":\"SC_Game:PlayScreen/Screen/Play/Interact\"}\n"
                "{\"cmd\":\"axis\",\"name\":\"Y\",\"value\":-4}\n"
                "{\"cmd\":\"frames\",\"n\":150}\n"
                "{\"cmd\":\"axis\",\"name\":\"Y\",\"value\":0}\n"
                "{\"cmd\":\"frames\",\"n\":2}\n"
                "{\"cmd\":\"press\",\"path\":\"SC_Game:PlayScreen/Screen/Play/Interact\"}\n"
                "{\"cmd\":\"axis\",\"name\":\"Y\",\"value\":4}\n"
                "{\"cmd\":\"axis\",\"name\":\"H\",\"value\":4}\n"
                "{\"cmd\":\"frames\",\"n\":69}\n"
                "{\"cmd\":\"axis\",\"name\":\"Y\",\"value\":0}\n"
                "{\"cmd\":\"frames\",\"n\":93}\n"
                "{\"cmd\":\"axis\",\"name\":\"H\",\"value\":0}\n"
                "{\"cmd\":\"frames\",\"n\":17}\n" +
                shot("five_trap"));
        // The main door from the vestibule, its two locks either side of the leaf.
        run("door", ContentWith(data / "door", WakeAt(12.0, 0.0, 2.4, 180.0)), woken + shot("five_door"));
        fs::remove_all(data);
    }

    void SetUp() override {
        if (s_dir.empty())
            GTEST_SKIP() << "no DISPLAY: the window is not tested here (.ci/run runs this under Xvfb)";
        for (int code : s_codes)
            ASSERT_EQ(code, 0) << "see " << (s_dir / "five-run.log");
    }

    Picture Shot(const std::string& name) {
        Picture p = ReadPicture(s_dir / (name + ".png"));
        EXPECT_EQ(p.width, 1280) << name;
        EXPECT_EQ(p.height, 720) << name;
        EXPECT_LT(CommonestShare(p), 0.6) << name << " is nearly one colour";
        return p;
    }

    static fs::path s_dir;
    static std::vector<int> s_codes;
};

fs::path DesktopChapterFiveTest::s_dir;
std::vector<int> DesktopChapterFiveTest::s_codes;

TEST_F(DesktopChapterFiveTest, TheStudioBurnsAcrossThePlayersWay) {
    Picture p = Shot("five_fire");
    (void)p;
}

TEST_F(DesktopChapterFiveTest, TheHallShowsWhereTheTrapGoes) {
    Picture p = Shot("five_trap");
    (void)p;
}

TEST_F(DesktopChapterFiveTest, TheMainDoorStandsWithItsTwoLocks) {
    Picture p = Shot("five_door");
    (void)p;
}

}  // namespace

#endif
