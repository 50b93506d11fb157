/*
 * Takes screenshots of the real game in three settings and measures pixels to see whether sound
 * captions are drawn. The suite setup builds a content folder with a moved player, then alternates
 * runs that store preferences with runs that take a picture. The test compares the English and
 * Russian pictures with the one taken with captions off. It needs the game's binary at build time
 * and a display at run time.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "Platform/Rendering/TextureCache.h"
#include "Support/ScreenshotPicture.h"

#ifdef MAULGRIM_BINARY

namespace {

using mgtest::Picture;
using mgtest::ReadPicture;

namespace fs = std::filesystem;

// Pixels near `rgb` inside a box given in fractions of the screen.
int CaptionScreenshotPixelsLike(const Picture& p, int r, int g, int b, int tolerance, double x0, double y0,
                                double x1, double y1) {
    // The box is half open: from 0.25 to 0.31 of a height of 720 it covers rows 180 to 222. The
    // tolerance holds for each channel apart, so a pixel must be near in all three to count.
    int n = 0;
    for (int y = int(y0 * p.height); y < int(y1 * p.height); ++y)
        for (int x = int(x0 * p.width); x < int(x1 * p.width); ++x) {
            const std::uint8_t* c = p.At(x, y);
            n += std::abs(c[0] - r) <= tolerance && std::abs(c[1] - g) <= tolerance &&
                 std::abs(c[2] - b) <= tolerance;
        }
    return n;
}

// Mean brightness of a box from 0 to 255, with the usual weights for red, green and blue, which
// add up to 1. A box too small to hold a pixel gives 0 instead of a division by zero.
double Luma(const Picture& p, double x0, double y0, double x1, double y1) {
    double sum = 0;
    int n = 0;
    for (int y = int(y0 * p.height); y < int(y1 * p.height); ++y)
        for (int x = int(x0 * p.width); x < int(x1 * p.width); ++x, ++n) {
            const std::uint8_t* c = p.At(x, y);
            sum += 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
        }
    return n ? sum / n : 0.0;
}

// The shipped content with the test house where the player stands in the study's doorway looking
// down the hall, the Maulgrim coming up on the right on its route.
fs::path ContentWithTheMaulgrimToTheRight(const fs::path& root) {
    // Everything but the scenes folder is linked whole. That folder is made for real with links to
    // its files, so the altered scene can be added beside them without writing into the shipped
    // content.
    const fs::path shipped = MAULGRIM_SOURCE_CONTENT;
    fs::create_directories(root / "scenes");
    for (const auto& entry : fs::directory_iterator(shipped))
        if (entry.path().filename() != "scenes")
            fs::create_directory_symlink(entry.path(), root / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(shipped / "scenes"))
        fs::create_symlink(entry.path(), root / "scenes" / entry.path().filename());
    nlohmann::json house = nlohmann::json::parse(std::ifstream(shipped / "scenes" / "TestHouse.json"));
    for (auto& o : house["objects"])
        if (o.value("template", "") == "Player") {
            o["position"] = {7.4, 1.2, 2.2};
            o["rotation"] = {0, 0, 0};
        }
    // The altered house gets a name of its own, which the screenshot runs ask for. The temporary
    // stream closes at the end of this statement, so the file is complete before the game reads
    // it.
    std::ofstream(root / "scenes" / "TestHouseHeard.json") << house.dump(1);
    return root;
}

// The caption band: above the lamp button, between the joystick and the context button.
constexpr double kBandX0 = 0.3, kBandX1 = 0.7, kBandY0 = 0.25, kBandY1 = 0.31;
// The caption's words, a warm white.
constexpr int kInk[3] = {237, 230, 209};

// Shares one set of pictures through statics, as each costs a whole run of the game.
class CaptionScreenshotTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const char* display = std::getenv("DISPLAY");
        // Leaves the folder's path empty, which is how SetUp knows to skip.
        if (!display || !*display) return;
        s_dir = fs::path(MAULGRIM_BINARY).parent_path() / "screenshots";
        fs::create_directories(s_dir);
        // The process id keeps runs at the same time out of each other's preferences.
        fs::path data = fs::temp_directory_path() / ("maulgrim-captions-" + std::to_string(::getpid()));
        fs::create_directories(data);
        fs::path content = ContentWithTheMaulgrimToTheRight(data / "content");
        const std::string env =
            "MAULGRIM_DATA_DIR=" + data.string() + " MAULGRIM_CONTENT_DIR=" + content.string();
        // Each run appends to the log, so it is removed once before the first of them.
        const std::string quiet = " >>" + (s_dir / "captions.log").string() + " 2>&1";
        fs::remove(s_dir / "captions.log");
        // Stores the two preferences through a script in a run without a window. The next run is
        // another process and finds them in the shared data folder.
        auto prefs = [&](const char* english, const char* captions) {
            fs::path file = data / "prefs.txt";
            std::ofstream(file)
                << "{\"cmd\":\"pref.set\",\"key\":\"EnglishLocalization\",\"type\":\"string\",\"value\":\""
                << english
                << "\"}\n{\"cmd\":\"pref.set\",\"key\":\"SoundCaptions\",\"type\":\"string\",\"value\":\""
                << captions << "\"}\n";
            return std::system(
                (env + " " + MAULGRIM_BINARY + " --headless --script " + file.string() + quiet).c_str());
        };
        // Half a second in, its first steps have sounded and it is not yet upon the player.
        auto shot = [&](const std::string& name) {
            return std::system((env + " " + MAULGRIM_BINARY + " --scene TestHouseHeard --screenshot " +
                                (s_dir / (name + ".png")).string() + " --frames 30" + quiet)
                                   .c_str());
        };
        // Each picture depends on the preferences stored just before it, so the order matters. The
        // exit codes are kept here and judged in SetUp.
        s_codes.push_back(prefs("Yes", "ON"));
        s_codes.push_back(shot("caption_en"));
        s_codes.push_back(prefs("No", "ON"));
        s_codes.push_back(shot("caption_ru"));
        s_codes.push_back(prefs("Yes", "OFF"));
        s_codes.push_back(shot("caption_off"));
        // Removes the links and not what they point to, so the shipped content stays. The pictures
        // and the log lie beside the binary and remain for a look after a failure.
        fs::remove_all(data);
    }

    void SetUp() override {
        if (s_dir.empty())
            GTEST_SKIP() << "no DISPLAY: the window is not tested here (.ci/run runs this under Xvfb)";
        // A failed run stops the test here, before it measures a missing or stale picture.
        for (int code : s_codes)
            ASSERT_EQ(code, 0) << "see " << (s_dir / "captions.log");
    }

    static fs::path s_dir;
    static std::vector<int> s_codes;
};

fs::path CaptionScreenshotTest::s_dir;
std::vector<int> CaptionScreenshotTest::s_codes;

TEST_F(CaptionScreenshotTest,
       TheMaulgrimsStepsAreWrittenAboveTheControlsInBothLanguagesAndNotWhenSwitchedOff) {
    Picture off = ReadPicture(s_dir / "caption_off.png");
    ASSERT_EQ(off.width, 1280);
    // The baseline: how many pixels of the house itself pass for the ink. It must stay under 40,
    // while a caption needs over 400, so the house alone can't pass for words.
    const int bare =
        CaptionScreenshotPixelsLike(off, kInk[0], kInk[1], kInk[2], 30, kBandX0, kBandY0, kBandX1, kBandY1);
    EXPECT_LT(bare, 40) << "with captions off the band shows only the house";
    for (const char* name : {"caption_en", "caption_ru"}) {
        SCOPED_TRACE(name);
        Picture p = ReadPicture(s_dir / (std::string(name) + ".png"));
        ASSERT_EQ(p.width, 1280);
        ASSERT_EQ(p.height, 720);
        EXPECT_GT(
            CaptionScreenshotPixelsLike(p, kInk[0], kInk[1], kInk[2], 30, kBandX0, kBandY0, kBandX1, kBandY1),
            400)
            << "the words";
        // The words sit on a dark plate, so they read over a lit wall too.
        EXPECT_LT(Luma(p, 0.29, 0.26, 0.34, 0.3), 0.75 * Luma(off, 0.29, 0.26, 0.34, 0.3)) << "the plate";
    }
}

}  // namespace

#endif
