#pragma once

#include <cstdint>
#include <string>

#include "Enums/GameEnums.h"
#include "Platform/Audio/AudioClip.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"

/// The four reward countdowns of the reward window. Each end time is stored (UTC epoch seconds)
/// the moment its countdown starts, so a crash right after a reward cannot hand it out again.
/// A wait is never longer than its full countdown: a clock set back moves the end time in, but
/// never lets the reward come sooner than it would have.
class FearWardPopupModel : public mg::Component {
    MG_COMPONENT(FearWardPopupModel)
public:
    static constexpr int HOPE_SETUP_MINUTE = 15;
    static constexpr int AEGIS_SETUP_HOUR = 1;
    static constexpr int DIEHARD_SETUP_HOUR = 3;
    static constexpr int IMMORTAL_SETUP_HOUR = 24;

    /// The full countdown of `type` in seconds.
    static std::int64_t CountdownSeconds(FearWardRewardType type);
    /// Wards the reward gives: 1, 2, 3, 3.
    static int RewardWards(FearWardRewardType type);
    /// The end time's key in the preferences store.
    static const char* StoredKey(FearWardRewardType type);
    /// "Timer01" to "Timer04", as the analytics know the rewards.
    static const char* TimerId(FearWardRewardType type);

    mg::Event<FearWardRewardType> OnRewardTimerStart;
    mg::Event<FearWardRewardType> OnRewardTimerEnd;
    mg::Event<FearWardRewardType, const std::string&> OnTimerTimeChanged;

    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

    /// The countdown runs again from its full length; its end time is stored at once.
    void StartCountdownToReward(FearWardRewardType type);

    bool IsTimerWork(FearWardRewardType type) const { return At(type).work; }
    bool IsHopeTimerWork() const { return IsTimerWork(FearWardRewardType::Hope); }
    bool IsAegisTimerWork() const { return IsTimerWork(FearWardRewardType::Aegis); }
    bool IsDieHardTimerWork() const { return IsTimerWork(FearWardRewardType::DieHard); }
    bool IsImmortalTimerWork() const { return IsTimerWork(FearWardRewardType::Immortal); }
    /// UTC epoch seconds.
    std::int64_t EndTime(FearWardRewardType type) const { return At(type).end; }
    /// As of the last frame; a finished countdown keeps its last, negative value.
    std::int64_t RemainingMilliseconds(FearWardRewardType type) const { return At(type).remaining; }
    const mg::AudioClipHandle& ButtonClick() const { return _buttonClick; }

private:
    struct Countdown {
        std::int64_t end = 0;
        std::int64_t remaining = 0;
        bool work = false;
    };

    // Masked: the four members are 0..3, and the compiler cannot see that.
    Countdown& At(FearWardRewardType type) { return _timers[static_cast<unsigned>(type) & 3u]; }
    const Countdown& At(FearWardRewardType type) const { return _timers[static_cast<unsigned>(type) & 3u]; }
    /// remaining = end - now, with the end moved in when the clock went back past its start.
    void Measure(FearWardRewardType type);

    Countdown _timers[4];
    mg::AudioClipHandle _buttonClick;
};
