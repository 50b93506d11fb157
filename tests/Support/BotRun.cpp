#include "Support/BotRun.h"

#include <gtest/gtest.h>
#include <cstdlib>

#include "Platform/AnalyticsClient/AnalyticsClient.h"
#include "Platform/Core/Engine.h"
#include "Platform/UI/Text.h"
#include "QuestSystems/QuestSystem.h"
#include "UI/InventoryItem.h"
#include "UI/InventoryUIController.h"
#include "UI/TaskUIController.h"
#include "UI/UIController.h"
#include "World/CodeLock.h"
#include "World/InvolveDoor.h"

namespace mgtest {
namespace {
RuntimeOptions BotOptions(std::uint64_t seed) {
    RuntimeOptions o;
    o.seed = seed;
    o.memoryPreferences = true;
    return o;
}
}  // namespace

BotRun::BotRun(std::uint64_t seed, bool ghost, int chapters)
    : runtime(BotOptions(seed)), bot({ghost, chapters, static_cast<std::uint32_t>(seed)}) {
    mg::AnalyticsClient::ResetForTests();
    std::string error;
    EXPECT_TRUE(runtime.Start(&error)) << error;
    bot.Attach(runtime);
}

std::string BotRun::Progress() const {
    // What changes when a player gets on: the task lines, the things carried, the doors and
    // keypads open, the chapter.
    std::string s;
    mg::Engine& e = const_cast<GameRuntime&>(runtime).engine();
    if (auto* hub = UIController::Instance()) {
        if (auto* tasks = hub->taskList())
            for (auto* t : tasks->Lines())
                s += t->text + "|";
        if (auto* inv = hub->inventory())
            for (auto* i : inv->Items())
                s += i->GetItem().Name() + ",";
    }
    for (auto* door : e.FindAll<InvolveDoor>())
        s += door->IsOpened() ? "o" : "c";
    for (auto* lock : e.FindAll<CodeLock>())
        s += lock->IsOpen() ? "O" : "C";
    if (auto* qs = QuestSystem::Instance()) s += qs->CurrentQuestId();
    return s + std::to_string(bot.chaptersDone());
}

void BotRun::Play(double limit, const std::function<bool()>& each) {
    constexpr float kFrame = 1.f / 60.f;
    int frame = 0;
    while (!bot.finished() && seconds < limit && !runtime.engine().failed()) {
        runtime.Frame(kFrame);
        seconds += kFrame;
        if (++frame % 30) continue;
        std::string now = Progress();
        // The game scene's first look counts as a change, so the menus are not a stall.
        if (now != _last) {
            _last = now;
            _lastChange = seconds;
        }
        longestStall = std::max(longestStall, seconds - _lastChange);
        if (each && frame % 60 == 0 && each()) return;
    }
}

int BotSeeds(int fallback) {
    const char* v = std::getenv("MAULGRIM_BOT_SEEDS");
    if (!v || !*v) return fallback;
    int n = std::atoi(v);
    return n > 0 ? n : fallback;
}

}  // namespace mgtest
