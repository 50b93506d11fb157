/*
 * Checks the sprite files on disk from two directions. One test walks the list of required names
 * and looks for the files, while another walks the folders and decodes what it finds, so an extra
 * picture that no list names is tested too. The last test compares the sizes of pictures that
 * replace one another on screen. No scene or graphics context is set up; TextureCache is used
 * through its static calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Platform/Rendering/TextureCache.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSprites = fs::path(MAULGRIM_SOURCE_CONTENT) / "sprites";

// The pictures the scenes name, by folder; tools/make-game-sprites.sh draws them.
const std::map<std::string, std::vector<std::string>> kRequired = {
    {"ui", {"context_pickup",  "context_open",   "context_hide",    "context_use",
            "context_read",    "context_action", "context_unhide",  "lamp_on",
            "lamp_off",        "tasks",          "options",         "fear_ward",
            "fear_ward_empty", "center_dot",     "noise_indicator", "noise_indicator_fill",
            "message_box",     "help_box",       "window_panel",    "button_wide",
            "close",           "inventory",      "note_paper",      "book_page",
            "book_page_left",  "notification"}},
    {"items",
     {"key", "padlock_key", "note_half_1", "note_half_2", "book", "crowbar", "fuse", "lighter", "battery"}},
    {"overlays",
     {"blood", "blood_1", "blood_2", "blood_3", "blood_4", "eyelid_top", "eyelid_bottom", "fear_vignette",
      "death_panel"}},
    {"creatures", {"cockroach_1", "cockroach_2", "cockroach_3", "cockroach_4", "cockroach_dead"}}};

// Takes the group folders from kRequired but ignores the names in it. The search does not descend
// into subfolders, and the extension must match exactly, so a file ending in ".PNG" is passed
// over.
std::vector<fs::path> PicturesUnderEveryGroup() {
    std::vector<fs::path> out;
    for (const auto& [group, names] : kRequired) {
        fs::path dir = kSprites / group;
        // Iterating a folder that does not exist would throw; skipping it leaves the report to the
        // test that looks up the names.
        if (!fs::is_directory(dir)) continue;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".png") out.push_back(e.path());
    }
    // Directory order is unspecified, so sorting keeps the order of failures the same from run to
    // run.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST(GameSprites, EveryNamedPictureIsThere) {
    for (const auto& [group, names] : kRequired)
        for (const auto& name : names)
            EXPECT_TRUE(fs::is_regular_file(kSprites / group / (name + ".png"))) << group << "/" << name;
}

// A picture drawn over the room needs both clear texels and visible ones: all-clear means the
// drawing failed, all-opaque means the alpha was lost and it would hide the scene as a block.
TEST(GameSprites, EveryPictureDecodesWithClearAndVisibleTexels) {
    std::vector<fs::path> files = PicturesUnderEveryGroup();
    // With no files the loop below would check nothing and the test would pass.
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        std::string error;
        auto pixels = mg::TextureCache::Decode(file, &error);
        // A failed decode leaves nothing to dereference, so the test ends here and later files go
        // unchecked until this one is repaired.
        ASSERT_TRUE(pixels) << error;
        EXPECT_GT(pixels->width, 0);
        EXPECT_GT(pixels->height, 0);
        std::size_t clear = 0, visible = 0;
        // Texels are four bytes with alpha last, so the walk visits bytes 3, 7, 11 and so on.
        // Alpha 0 counts as clear and 128 or more as visible; values from 1 to 127 count as
        // neither, so a picture made of faint texels alone fails.
        for (std::size_t i = 3; i < pixels->rgba.size(); i += 4) {
            clear += pixels->rgba[i] == 0;
            visible += pixels->rgba[i] >= 128;
        }
        EXPECT_GT(clear, 0u);
        EXPECT_GT(visible, 0u);
    }
}

// Frames of one animation are swapped on the same image, so they must share a size.
TEST(GameSprites, AnimationFramesShareTheirSize) {
    const std::vector<std::vector<std::string>> sequences = {
        {"creatures/cockroach_1.png", "creatures/cockroach_2.png", "creatures/cockroach_3.png",
         "creatures/cockroach_4.png", "creatures/cockroach_dead.png"},
        {"overlays/blood_1.png", "overlays/blood_2.png", "overlays/blood_3.png", "overlays/blood_4.png"},
        {"ui/context_pickup.png", "ui/context_open.png", "ui/context_hide.png", "ui/context_use.png",
         "ui/context_read.png", "ui/context_action.png", "ui/context_unhide.png"},
        {"ui/lamp_on.png", "ui/lamp_off.png"},
        {"ui/fear_ward.png", "ui/fear_ward_empty.png"},
        {"overlays/eyelid_top.png", "overlays/eyelid_bottom.png"},
    };
    for (const auto& frames : sequences) {
        // The first frame sets the size for its sequence. It is measured again in the loop, where
        // it trivially matches itself.
        auto first = mg::TextureCache::PictureSize(kSprites / frames.front());
        ASSERT_TRUE(first) << frames.front();
        for (const auto& f : frames) {
            auto size = mg::TextureCache::PictureSize(kSprites / f);
            ASSERT_TRUE(size) << f;
            EXPECT_EQ(*size, *first) << f << " differs from " << frames.front();
        }
    }
}
