/*
 * Keeps four reward countdowns going across sessions by storing when each one ends and working out
 * the time left from the wall clock. Awake restores or starts each countdown,
 * StartCountdownToReward begins a wait again, and Update measures the running ones before it tells
 * listeners about ends and new texts. They share the per-type slots reached through At, and
 * Measure is where a stored end meets the clock.
 */
#include "FearWards/FearWardPopupModel.h"

#include "FearWards/FearWardTime.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/WallClock.h"
#include "Platform/SceneData/EnumTraits.h"
#include "Platform/SceneData/FieldVisitor.h"

namespace {
constexpr FearWardRewardType kRewardTypes[] = {FearWardRewardType::Hope, FearWardRewardType::Aegis,
                                               FearWardRewardType::DieHard, FearWardRewardType::Immortal};
}

// Seconds match the stored epoch ends: 15 minutes give 900, 24 hours give 86400. Measure also
// takes this value as the longest wait it accepts.
std::int64_t FearWardPopupModel::CountdownSeconds(FearWardRewardType type) {
    switch (type) {
        case FearWardRewardType::Hope:
            return HOPE_SETUP_MINUTE * 60;
        case FearWardRewardType::Aegis:
            return AEGIS_SETUP_HOUR * 3600;
        case FearWardRewardType::DieHard:
            return DIEHARD_SETUP_HOUR * 3600;
        case FearWardRewardType::Immortal:
            return IMMORTAL_SETUP_HOUR * 3600;
    }
    return 0;
}

int FearWardPopupModel::RewardWards(FearWardRewardType type) {
    switch (type) {
        case FearWardRewardType::Hope:
            return 1;
        case FearWardRewardType::Aegis:
            return 2;
        case FearWardRewardType::DieHard:
        case FearWardRewardType::Immortal:
            return 3;
    }
    return 0;
}

const char* FearWardPopupModel::StoredKey(FearWardRewardType type) {
    switch (type) {
        case FearWardRewardType::Hope:
            return "hope_timer_time";
        case FearWardRewardType::Aegis:
            return "aegis_timer_time";
        case FearWardRewardType::DieHard:
            return "die_hard_timer_time";
        case FearWardRewardType::Immortal:
            return "immortal_timer_time";
    }
    return "";
}

const char* FearWardPopupModel::TimerId(FearWardRewardType type) {
    switch (type) {
        case FearWardRewardType::Hope:
            return "Timer01";
        case FearWardRewardType::Aegis:
            return "Timer02";
        case FearWardRewardType::DieHard:
            return "Timer03";
        case FearWardRewardType::Immortal:
            return "Timer04";
    }
    return "";
}

void FearWardPopupModel::Visit(mg::FieldVisitor& v) {
    v("ButtonClick", _buttonClick);
}

void FearWardPopupModel::Awake() {
    for (FearWardRewardType type : kRewardTypes) {
        bool unreadable = false;
        auto stored = FearWardTime::Read(StoredKey(type), &unreadable);
        if (!stored) {
            // An absent or empty entry starts its countdown silently; only text that cannot be
            // parsed is logged.
            if (unreadable)
                mg::Log::Warning(std::string("Reward end time under \"") + StoredKey(type) +
                                 "\" is unreadable: its countdown starts again");
            StartCountdownToReward(type);
            continue;
        }
        Countdown& c = At(type);
        c.end = *stored;
        Measure(type);
        // Zero still counts as running, in step with Update, which ends a countdown only below
        // zero.
        c.work = c.remaining >= 0;
        (c.work ? OnRewardTimerStart : OnRewardTimerEnd).Invoke(type);
    }
}

void FearWardPopupModel::StartCountdownToReward(FearWardRewardType type) {
    Countdown& c = At(type);
    c.end = mg::WallClock::NowEpochSeconds() + CountdownSeconds(type);
    FearWardTime::Store(StoredKey(type), c.end);
    // The remaining time keeps its old value here; the next Update measures it before testing it.
    c.work = true;
    OnRewardTimerStart.Invoke(type);
}

void FearWardPopupModel::Measure(FearWardRewardType type) {
    Countdown& c = At(type);
    const std::int64_t now = mg::WallClock::NowEpochSeconds();
    // An end beyond a full countdown from now means the clock went back: the wait starts over
    // from now, which is never sooner than the old end would have been.
    if (c.end - now > CountdownSeconds(type)) {
        // With Hope ending at 1900 and the clock set back from 1000 to 500, the wait of 1400
        // exceeds 900, so the end becomes 1400. A fresh countdown equals the limit and is left
        // alone.
        c.end = now + CountdownSeconds(type);
        FearWardTime::Store(StoredKey(type), c.end);
    }
    c.remaining = c.end * 1000 - mg::WallClock::NowEpochMilliseconds();
}

// Measuring comes first because a restarted countdown still holds the negative value of its last
// end and would otherwise be ended again at once.
void FearWardPopupModel::Update() {
    for (FearWardRewardType type : kRewardTypes)
        if (At(type).work) Measure(type);
    for (FearWardRewardType type : kRewardTypes) {
        Countdown& c = At(type);
        // A finished countdown is no longer measured, so it stays negative and its end event is
        // sent on every Update until a restart.
        if (c.remaining < 0) {
            c.work = false;
            OnRewardTimerEnd.Invoke(type);
        }
    }
    for (FearWardRewardType type : kRewardTypes)
        OnTimerTimeChanged.Invoke(type, FearWardTime::SpanText(At(type).remaining));
}
