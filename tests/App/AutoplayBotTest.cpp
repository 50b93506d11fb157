#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "App/ScriptDriver.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Platform/SceneData/SceneLoader.h"
#include "QuestSystems/QuestSystem.h"
#include "Support/BotRun.h"
#include "World/CodeLock.h"
#include "World/InvolveDoor.h"
#include "World/PickUpComponent.h"

namespace {

// Chapter One's road is about six minutes for a person who knows it, chapter Two's a few more;
// the bot gets a long night for each.
constexpr double kChapterLimit = 40 * 60.0;
constexpr double kLongestStall = 180.0;
constexpr int kMostDeaths = 5;
const char* const kChapterNames[] = {"One", "Two"};

struct Mode {
    bool ghost;
    const char* name;
};

using Seeds = ::testing::TestWithParam<std::tuple<Mode, int>>;

/// Plays `chapters` chapters from the splash on and judges the run as a referee would.
void PlayChapters(Mode mode, int seed, int chapters) {
    mg::LogCapture log;  // the chapters' own complaints (a task line removed twice) are expected
    mgtest::BotRun run(static_cast<std::uint64_t>(seed), mode.ghost, chapters);
    run.stallLimit = kLongestStall + 20.0;
    run.Play(chapters * kChapterLimit);
    for (std::size_t i = 0; i < run.bot.chapterDeaths().size() && i < 2; ++i)
        std::printf("[ bot      ] %s, seed %d, chapter %s: %.0f s of play, %d deaths\n", mode.name, seed,
                    kChapterNames[i], run.bot.chapterSeconds()[i], run.bot.chapterDeaths()[i]);
    std::printf("[ bot      ] %s, seed %d: %.0f s in all, %d chapters, longest stall %.0f s\n", mode.name,
                seed, run.seconds, run.bot.chaptersDone(), run.longestStall);
    ASSERT_FALSE(run.runtime.engine().failed()) << run.runtime.engine().failure();
    EXPECT_EQ(run.bot.chaptersDone(), chapters) << "the last goal: " << run.bot.goals().back();
    ASSERT_NE(QuestSystem::Instance(), nullptr);
    EXPECT_EQ(QuestSystem::Instance()->CurrentQuestId(), chapters == 1 ? "ChapterTwo" : "ChapterThree");
    EXPECT_LE(run.longestStall, kLongestStall);
    for (int d : run.bot.chapterDeaths())
        EXPECT_LE(d, kMostDeaths);
    // Deaths in a chapter left unfinished count too.
    int counted = 0;
    for (int d : run.bot.chapterDeaths())
        counted += d;
    EXPECT_LE(run.bot.deaths() - counted, kMostDeaths);
    if (mode.ghost) {
        EXPECT_EQ(run.bot.deaths(), 0) << "nothing kills in Ghost mode";
    }
    // On a failure the bot's own account, goals and troubles, the last ones.
    if (::testing::Test::HasFailure()) {
        std::vector<std::string> said;
        for (auto& m : log.Messages())
            if (m.find("Autoplay: ") != std::string::npos || m.find("Involve") != std::string::npos ||
                m.find("Pick up") != std::string::npos)
                said.push_back(m);
        for (std::size_t i = said.size() > 120 ? said.size() - 120 : 0; i < said.size(); ++i)
            std::printf("  %s\n", said[i].c_str());
    }
}

std::string Name(const ::testing::TestParamInfo<std::tuple<Mode, int>>& info) {
    return std::string(std::get<0>(info.param).name) + "Seed" + std::to_string(std::get<1>(info.param));
}

class BotPlaysChapterOne : public Seeds {};
class BotPlaysChaptersOneAndTwo : public Seeds {};
// Chapter One keeps the Maulgrim frozen at every difficulty: at Normal the bot plays it through.
class BotSurvivesChapterOne : public Seeds {};
// LATER(App): at Normal chapter One plays through (its Maulgrim stands frozen), but in chapter Two
// the bot stalls upstairs. Its hiding places (the marked bed, the attic bed) lie on the Maulgrim's
// patrol loops, and the way to the next goal runs along them: it either waits in hiding while the
// patrol never goes out of its ten metres of sight, or comes out as the patrol turns at its far
// end and is seen again at once. These wait for a bot that learns a patrol's round and slips past
// behind it.
class BotSurvivesChaptersOneAndTwo : public Seeds {};

TEST_P(BotPlaysChapterOne, FromAFreshProfileToTheChapterEndWithoutStallingOrDyingOften) {
    PlayChapters(std::get<0>(GetParam()), std::get<1>(GetParam()), 1);
}

TEST_P(BotPlaysChaptersOneAndTwo, FromAFreshProfileToTheirEndsWithoutStallingOrDyingOften) {
    PlayChapters(std::get<0>(GetParam()), std::get<1>(GetParam()), 2);
}

TEST_P(BotSurvivesChapterOne, FromAFreshProfileToTheChapterEndAtNormal) {
    PlayChapters(std::get<0>(GetParam()), std::get<1>(GetParam()), 1);
}

TEST_P(BotSurvivesChaptersOneAndTwo, DISABLED_FromAFreshProfileToTheirEndsWhileTheMaulgrimHunts) {
    PlayChapters(std::get<0>(GetParam()), std::get<1>(GetParam()), 2);
}

INSTANTIATE_TEST_SUITE_P(Ghost, BotPlaysChapterOne,
                         ::testing::Combine(::testing::Values(Mode{true, "Ghost"}),
                                            ::testing::Range(1, 1 + mgtest::BotSeeds(5))),
                         Name);
INSTANTIATE_TEST_SUITE_P(Ghost, BotPlaysChaptersOneAndTwo,
                         ::testing::Combine(::testing::Values(Mode{true, "Ghost"}),
                                            ::testing::Range(1, 1 + mgtest::BotSeeds(5))),
                         Name);
INSTANTIATE_TEST_SUITE_P(Normal, BotSurvivesChapterOne,
                         ::testing::Combine(::testing::Values(Mode{false, "Normal"}),
                                            ::testing::Range(101, 101 + std::min(3, mgtest::BotSeeds(3)))),
                         Name);
// At Normal the Maulgrim hunts from chapter Two's start: the bot must hide and come out again.
INSTANTIATE_TEST_SUITE_P(Normal, BotSurvivesChaptersOneAndTwo,
                         ::testing::Combine(::testing::Values(Mode{false, "Normal"}),
                                            ::testing::Range(101, 101 + std::min(3, mgtest::BotSeeds(3)))),
                         Name);

// The bot types what it read, not what the lock holds: a note rewritten after the draw misleads it.
TEST(BotReads, ANoteChangedAfterTheDrawGetsTheWrongCodeTypedAndTheKeypadRefusesIt) {
    mg::LogCapture log;
    mgtest::BotRun run(7, true);
    bool rewritten = false;
    std::string written;
    run.Play(kChapterLimit, [&] {
        if (rewritten) {
            for (auto& g : run.bot.goals())
                if (g.rfind("the keypad refused ", 0) == 0) return true;
            return false;
        }
        mg::Scene* game = run.runtime.engine().scenes().GetSceneByName("SC_Game");
        mg::GameObject* note = game ? game->FindObject("Items/FullNote") : nullptr;
        auto* lock = game ? game->FindObject("Keypads/KeypadCorridor") : nullptr;
        if (!note || !lock || !lock->GetComponentInChildren<CodeLock>()) return false;
        // Every digit of the note's halves moved on by one: the lock still waits for the drawn code.
        auto* pickUp = note->GetComponent<PickUpComponent>();
        bool found = false;
        nlohmann::json item = mg::SceneLoader::ReadField(*pickUp, "_item", found);
        EXPECT_TRUE(found);
        EXPECT_TRUE(item.contains("descriptionFillers")) << item.dump();
        for (auto& filler : item["descriptionFillers"])
            for (auto& [language, value] : filler.items())
                if (value.is_string()) {
                    std::string s = value.get<std::string>();
                    for (char& c : s)
                        if (std::isdigit(static_cast<unsigned char>(c))) c = char('0' + (c - '0' + 1) % 10);
                    value = s;
                }
        std::string error;
        EXPECT_TRUE(mg::SceneLoader::WriteField(*pickUp, "_item", item, error)) << error;
        written = pickUp->GetItem().Description();
        rewritten = true;
        return false;
    });
    ASSERT_TRUE(rewritten);
    std::string typed;
    for (auto& g : run.bot.goals())
        if (g.rfind("the keypad refused ", 0) == 0) typed = g.substr(19);
    ASSERT_FALSE(typed.empty()) << "the bot never had the keypad refuse a code";
    EXPECT_NE(written.find(typed), std::string::npos) << "typed " << typed << ", the note says " << written;
    mg::Scene* game = run.runtime.engine().scenes().GetSceneByName("SC_Game");
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(game->FindObject("Doors/CodeDoor")->GetComponent<InvolveDoor>()->IsOpened());
}

// A script watches the bot play: it may read, it may not write.
TEST(BotUnderAScript, AScriptWatchesButMayNotWrite) {
    mg::LogCapture log;
    mgtest::BotRun run(3, true);
    std::ostringstream out;
    ScriptDriver driver(run.runtime, out);
    driver.Execute(R"({"cmd":"seconds","s":20})");
    driver.Execute(R"({"cmd":"state"})");
    EXPECT_EQ(driver.lastResult()["type"], "result");
    driver.Execute(R"({"cmd":"pref.get","key":"PrivacyPolicyAccepted","type":"int"})");
    EXPECT_EQ(driver.lastResult()["value"], 1) << "the bot accepted the privacy notice itself";
    driver.Execute(R"({"cmd":"pref.set","key":"ChapterOne","type":"string","value":"Done"})");
    EXPECT_EQ(driver.lastResult()["type"], "error");
    driver.Execute(R"({"cmd":"set","ref":"EnemyController._isFreezed","value":true})");
    EXPECT_EQ(driver.lastResult()["type"], "error");
    EXPECT_FALSE(run.bot.goals().empty());
}

}  // namespace
