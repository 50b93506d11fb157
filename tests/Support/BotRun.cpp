#include "Support/BotRun.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <set>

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

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
#define MAULGRIM_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define MAULGRIM_SANITIZED 1
#endif
#endif
#ifndef MAULGRIM_SANITIZED
#define MAULGRIM_SANITIZED 0
#endif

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

bool BotRun::Progressed() {
    // What counts is what a player gets on with, each once: a task line given or done, a thing
    // taken, a door or keypad opened for the first time, a chapter. A door swung to and fro
    // again is no progress.
    std::set<std::string> now;
    mg::Engine& e = runtime.engine();
    if (auto* hub = UIController::Instance()) {
        if (auto* tasks = hub->taskList())
            for (auto* t : tasks->Lines())
                now.insert("line " + t->text);
        if (auto* inv = hub->inventory())
            for (auto* i : inv->Items())
                now.insert("item " + i->GetItem().Name());
    }
    for (auto* door : e.FindAll<InvolveDoor>())
        if (door->IsOpened()) now.insert("door " + door->gameObject().name());
    for (auto* lock : e.FindAll<CodeLock>())
        if (lock->IsOpen()) now.insert("keypad " + lock->gameObject().name());
    if (auto* qs = QuestSystem::Instance()) now.insert("chapter " + qs->CurrentQuestId());
    now.insert("done " + std::to_string(bot.chaptersDone()));
    bool moved = false;
    for (auto& s : now)
        moved |= _seen.insert(s).second;
    // A line gone from the list is a line done.
    for (auto& s : _present)
        if (s.rfind("line ", 0) == 0 && !now.count(s)) moved |= _seen.insert("done " + s).second;
    _present = std::move(now);
    return moved;
}

void BotRun::Play(double limit, const std::function<bool()>& each) {
    constexpr float kFrame = 1.f / 60.f;
    int frame = 0;
    while (!bot.finished() && seconds < limit && !runtime.engine().failed()) {
        runtime.Frame(kFrame);
        seconds += kFrame;
        if (++frame % 30) continue;
        // The game scene's first look counts as a change, so the menus are not a stall.
        if (Progressed()) _lastChange = seconds;
        longestStall = std::max(longestStall, seconds - _lastChange);
        // A run stalled past any referee's patience has failed; playing it on only costs time.
        if (stallLimit > 0.0 && longestStall > stallLimit) return;
        if (each && frame % 60 == 0 && each()) return;
    }
}

int BotSeeds(int fallback) {
    const char* v = std::getenv("MAULGRIM_BOT_SEEDS");
    int n = v && *v ? std::atoi(v) : 0;
    if (n > 0) return n;
#if MAULGRIM_SANITIZED
    // A sanitized build runs some ten times slower: one seed a mode shows the same code paths.
    (void)fallback;
    return 1;
#else
    return fallback;
#endif
}

}  // namespace mgtest
