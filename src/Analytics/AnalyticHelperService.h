#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "Platform/Core/WallClock.h"

/// The current analytics step and the moments the step and the chapter began; the chapter
/// scripts set them, the death report reads them.
class AnalyticHelperService {
public:
    using Clock = mg::WallClock::Clock;
    using TimePoint = Clock::time_point;

    /// The current step id ("01", "02"...).
    static const std::string& CurrentQuestId();
    static TimePoint StartTimeQuest();
    static TimePoint StartTimeChapter();
    static void SetStartTimeChapter(TimePoint time);

    /// The step `questId` begins at `startTimeQuest`.
    static void SetQuestInfo(const std::string& questId, TimePoint startTimeQuest);
    /// Whole seconds of end - start, cut toward zero (59.9 s gives 59, -0.5 s gives 0).
    static int GetConvertedDateTimeToSeconds(TimePoint startTime, TimePoint endTime);

    /// The engine's wall clock; tests pin it there.
    static TimePoint Now();
    static void SetNowForTests(std::optional<TimePoint> now);

    /// Seconds from StartTimeQuest / StartTimeChapter to Now().
    static int SecondsSinceQuestStart();
    static int SecondsSinceChapterStart();

    /// Empty step id, both times at the epoch, the real clock.
    static void ResetForTests();
};
