#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "Platform/Audio/AudioClip.h"
#include "Platform/Core/Log.h"

namespace fs = std::filesystem;

// The generated sounds are committed; the engine's own loader must read every one, and the loops must
// be long enough that their seam does not become a buzz.
TEST(GameSounds, EveryCommittedSoundDecodesAndLoopsAreLongEnough) {
    const fs::path root = fs::path(MAULGRIM_SOURCE_CONTENT) / "sounds";
    std::map<std::string, bool> loops = {
        {"player/breath", false},  {"player/heartbeat", false}, {"enemy/breathing", false},
        {"fear/zone_loop", false}, {"music/ambient", false},    {"music/chase", false},
    };
    mg::LogCapture log;
    int decoded = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".ogg") continue;
        const std::string key = fs::relative(entry.path(), root).replace_extension().generic_string();
        auto clip = mg::AudioClip::Load(entry.path().string());
        EXPECT_GT(clip->length(), 0.0) << key;
        if (auto loop = loops.find(key); loop != loops.end()) {
            EXPECT_GT(clip->length(), 1.0) << key;
            loop->second = true;
        }
        ++decoded;
    }
    for (const auto& [key, seen] : loops)
        EXPECT_TRUE(seen) << key << ".ogg is missing";
    EXPECT_GT(decoded, 0);
    EXPECT_EQ(log.CountLevel(mg::LogLevel::Error), 0);
    mg::AudioClip::ClearCache();
}
