/*
 * Keeps one process-wide record of the current step and two start times, and turns those times
 * into whole seconds elapsed. Setters overwrite the record, and the SecondsSince methods subtract
 * a stored start from Now(), which reads the shared wall clock. A start must be set first,
 * otherwise the count runs from the epoch.
 */
#include "Analytics/AnalyticHelperService.h"

#include "Platform/Core/WallClock.h"

namespace {
struct HelperState {
    std::string currentQuestId;
    AnalyticHelperService::TimePoint startTimeQuest{};
    AnalyticHelperService::TimePoint startTimeChapter{};
};

// A function-local static is built on the first call, so it exists for whichever caller comes
// first.
HelperState& Helper() {
    static HelperState state;
    return state;
}
}  // namespace

// Returns a reference to the live string: a later SetQuestInfo or ResetForTests changes what the
// caller sees.
const std::string& AnalyticHelperService::CurrentQuestId() {
    return Helper().currentQuestId;
}
AnalyticHelperService::TimePoint AnalyticHelperService::StartTimeQuest() {
    return Helper().startTimeQuest;
}
AnalyticHelperService::TimePoint AnalyticHelperService::StartTimeChapter() {
    return Helper().startTimeChapter;
}
void AnalyticHelperService::SetStartTimeChapter(TimePoint time) {
    Helper().startTimeChapter = time;
}

void AnalyticHelperService::SetQuestInfo(const std::string& questId, TimePoint startTimeQuest) {
    Helper().currentQuestId = questId;
    Helper().startTimeQuest = startTimeQuest;
}

int AnalyticHelperService::GetConvertedDateTimeToSeconds(TimePoint startTime, TimePoint endTime) {
    // duration_cast truncates toward zero, as the reports want.
    return static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(endTime - startTime).count());
}

AnalyticHelperService::TimePoint AnalyticHelperService::Now() {
    return mg::WallClock::Now();
}

// The pin is set on the shared clock itself, so it reaches other readers of mg::WallClock too;
// nullopt removes it.
void AnalyticHelperService::SetNowForTests(std::optional<TimePoint> now) {
    if (now)
        mg::WallClock::SetForTests(*now);
    else
        mg::WallClock::ResetForTests();
}

int AnalyticHelperService::SecondsSinceQuestStart() {
    return GetConvertedDateTimeToSeconds(Helper().startTimeQuest, Now());
}
int AnalyticHelperService::SecondsSinceChapterStart() {
    return GetConvertedDateTimeToSeconds(Helper().startTimeChapter, Now());
}

void AnalyticHelperService::ResetForTests() {
    Helper() = HelperState{};
    mg::WallClock::ResetForTests();
}
