#include "Analytics/AnalyticHelperService.h"

#include "Platform/Core/WallClock.h"

namespace {
struct HelperState {
    std::string currentQuestId;
    AnalyticHelperService::TimePoint startTimeQuest{};
    AnalyticHelperService::TimePoint startTimeChapter{};
};

HelperState& S() {
    static HelperState state;
    return state;
}
}  // namespace

const std::string& AnalyticHelperService::CurrentQuestId() {
    return S().currentQuestId;
}
AnalyticHelperService::TimePoint AnalyticHelperService::StartTimeQuest() {
    return S().startTimeQuest;
}
AnalyticHelperService::TimePoint AnalyticHelperService::StartTimeChapter() {
    return S().startTimeChapter;
}
void AnalyticHelperService::SetStartTimeChapter(TimePoint time) {
    S().startTimeChapter = time;
}

void AnalyticHelperService::SetQuestInfo(const std::string& questId, TimePoint startTimeQuest) {
    S().currentQuestId = questId;
    S().startTimeQuest = startTimeQuest;
}

int AnalyticHelperService::GetConvertedDateTimeToSeconds(TimePoint startTime, TimePoint endTime) {
    // duration_cast truncates toward zero, as the reports want.
    return static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(endTime - startTime).count());
}

AnalyticHelperService::TimePoint AnalyticHelperService::Now() {
    return mg::WallClock::Now();
}

void AnalyticHelperService::SetNowForTests(std::optional<TimePoint> now) {
    if (now)
        mg::WallClock::SetForTests(*now);
    else
        mg::WallClock::ResetForTests();
}

int AnalyticHelperService::SecondsSinceQuestStart() {
    return GetConvertedDateTimeToSeconds(S().startTimeQuest, Now());
}
int AnalyticHelperService::SecondsSinceChapterStart() {
    return GetConvertedDateTimeToSeconds(S().startTimeChapter, Now());
}

void AnalyticHelperService::ResetForTests() {
    S() = HelperState{};
    mg::WallClock::ResetForTests();
}
