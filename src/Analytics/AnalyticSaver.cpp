/*
 * Turns each game happening into one call on the analytics client, building the event id from
 * fixed text and the caller's arguments. Design events carry one colon-separated id and sometimes
 * a number, progression events pass their three parts separately, and resource events name a
 * currency, an amount and a direction. The class holds no state, so a start and its matching
 * finish are tied together only by the caller passing the same texts to both. The text helpers at
 * the end produce arguments for these calls.
 */
#include "Analytics/AnalyticSaver.h"

#include "Platform/AnalyticsClient/AnalyticsClient.h"

namespace {
using Status = mg::AnalyticsClient::Status;
using Flow = mg::AnalyticsClient::Flow;

// The service knows this currency and its item types by these names.
constexpr const char* kFearWard = "FearWard";

// The prefix brings its own trailing colon: "TimeComplete:" with "1", "0" and "03" gives
// "TimeComplete:Difficulty1:Chapter0:Quest03".
std::string StepId(const char* prefix, const std::string& d, const std::string& c, const std::string& q) {
    return std::string(prefix) + "Difficulty" + d + ":Chapter" + c + ":Quest" + q;
}
}  // namespace

void AnalyticSaver::SetClickOnMainMenuEvent(const std::string& buttonId) {
    mg::AnalyticsClient::NewDesignEvent("TapButton:MainMenu:" + buttonId);
}
void AnalyticSaver::SetSettingsSetLanguageEvent(const std::string& value) {
    mg::AnalyticsClient::NewDesignEvent("SettingsSet:Language:" + value);
}
void AnalyticSaver::SetSettingsSetMusicEvent(const std::string& value) {
    mg::AnalyticsClient::NewDesignEvent("SettingsSet:Music:" + value);
}
void AnalyticSaver::SetSettingsSetVibrationEvent(const std::string& value) {
    mg::AnalyticsClient::NewDesignEvent("SettingsSet:Vibration:" + value);
}
void AnalyticSaver::SetSettingsSetSoundEvent(const std::string& value) {
    mg::AnalyticsClient::NewDesignEvent("SettingsSet:Sounds:" + value);
}
// The level travels as the event's number and not in its id, so every brightness shares one id,
// unlike the On/Off settings, whose value becomes part of the id.
void AnalyticSaver::SetSettingsSetBrightnessEvent(float value) {
    mg::AnalyticsClient::NewDesignEvent("SettingsSet:Brightness", value);
}
void AnalyticSaver::SetSettingsSetSensitivityEvent(float value) {
    mg::AnalyticsClient::NewDesignEvent("SettingsSet:Sensitivity", value);
}
void AnalyticSaver::SetClickOnGameIconEvent(const std::string& iconId) {
    mg::AnalyticsClient::NewDesignEvent("TapIcon:GameWindow:" + iconId);
}
void AnalyticSaver::SetActivateEntityEvent(const std::string& entityId) {
    mg::AnalyticsClient::NewDesignEvent("ActivateEntity:GameWindow:" + entityId);
}
void AnalyticSaver::SetActivateEntitySuccessEvent(const std::string& entityId) {
    mg::AnalyticsClient::NewDesignEvent("ActivateEntitySuccess:GameWindow:" + entityId);
}
void AnalyticSaver::SetLaunchGameEvent(const std::string& reason) {
    mg::AnalyticsClient::NewDesignEvent("LaunchGame:Game:" + reason);
}

// The client takes the value as a float, which holds whole seconds exactly up to 16,777,216.
void AnalyticSaver::SetTimeCompleteQuestEvent(const std::string& d, const std::string& c,
                                              const std::string& q, int seconds) {
    mg::AnalyticsClient::NewDesignEvent(StepId("TimeComplete:", d, c, q), static_cast<float>(seconds));
}
void AnalyticSaver::SetQuestDifficultyStartEvent(const std::string& d, const std::string& c,
                                                 const std::string& q) {
    mg::AnalyticsClient::NewDesignEvent(StepId("DifficultyStart:", d, c, q));
}
void AnalyticSaver::SetQuestDifficultyFinishEvent(const std::string& d, const std::string& c,
                                                  const std::string& q) {
    mg::AnalyticsClient::NewDesignEvent(StepId("DifficultyFinish:", d, c, q));
}
// The killer is appended as a fifth part of the id, so each cause of death is a separate event. An
// empty killerId leaves the id ending in a colon.
void AnalyticSaver::SetEnemyCaughtEvent(const std::string& d, const std::string& c, const std::string& q,
                                        const std::string& killerId, int seconds) {
    mg::AnalyticsClient::NewDesignEvent(StepId("EnemyCaught:", d, c, q) + ":" + killerId,
                                        static_cast<float>(seconds));
}

// The labels are built as in StepId, but the three parts stay separate arguments. A start passes
// no score; the matching complete and fail calls pass the seconds as theirs.
void AnalyticSaver::SetStartDifficultyLevelEvent(const std::string& d, const std::string& c,
                                                 const std::string& q) {
    mg::AnalyticsClient::NewProgressionEvent(Status::Start, "Difficulty" + d, "Chapter" + c, "Quest" + q);
}
void AnalyticSaver::SetCompletedDifficultyLevelEvent(const std::string& d, const std::string& c,
                                                     const std::string& q, int seconds) {
    mg::AnalyticsClient::NewProgressionEvent(Status::Complete, "Difficulty" + d, "Chapter" + c, "Quest" + q,
                                             seconds);
}
void AnalyticSaver::SetFailDifficultyLevelEvent(const std::string& d, const std::string& c,
                                                const std::string& q, int seconds) {
    mg::AnalyticsClient::NewProgressionEvent(Status::Fail, "Difficulty" + d, "Chapter" + c, "Quest" + q,
                                             seconds);
}
// Ghost mode has no difficulty to report, so a fixed text fills the first part and keeps these
// runs apart from the "Difficulty" + d ones. All three ghost calls must use the same text to
// belong to one progression.
void AnalyticSaver::SetStartGhostModeEvent(const std::string& c, const std::string& q) {
    mg::AnalyticsClient::NewProgressionEvent(Status::Start, "Difficulty_GhostModeLevel", "Chapter" + c,
                                             "Quest" + q);
}
void AnalyticSaver::SetCompletedGhostModeEvent(const std::string& c, const std::string& q, int seconds) {
    mg::AnalyticsClient::NewProgressionEvent(Status::Complete, "Difficulty_GhostModeLevel", "Chapter" + c,
                                             "Quest" + q, seconds);
}
void AnalyticSaver::SetFailGhostModeEvent(const std::string& c, const std::string& q, int seconds) {
    mg::AnalyticsClient::NewProgressionEvent(Status::Fail, "Difficulty_GhostModeLevel", "Chapter" + c,
                                             "Quest" + q, seconds);
}

// The amount is positive although a ward is spent: Flow::Sink carries the direction, not the sign.
void AnalyticSaver::SetSpendingFearWardsEvent() {
    mg::AnalyticsClient::NewResourceEvent(Flow::Sink, kFearWard, 1.f, "MainGame", "Use");
}
// The timer id goes in as the item type, so wards taken from different timers can be told apart;
// the amount is the number received.
void AnalyticSaver::SetReceivedFearWardsEvent(int number, const std::string& timerId) {
    mg::AnalyticsClient::NewResourceEvent(Flow::Source, kFearWard, static_cast<float>(number), timerId,
                                          "Take");
}
void AnalyticSaver::SetRewardChapterCompleteFearWardsEvent(int number) {
    mg::AnalyticsClient::NewResourceEvent(Flow::Source, kFearWard, static_cast<float>(number),
                                          "ChapterComplete", "Gain");
}

// Writes the enumerator's numeric value, so reordering GameQuality would change the ids sent.
std::string AnalyticSaver::DifficultyNumber(GameQuality quality) {
    return std::to_string(static_cast<int>(quality));
}
// The text comes from the enumerator's name, so renaming a member changes the event ids built from
// it.
std::string AnalyticSaver::DifficultyName(GameQuality quality) {
    return std::string(mg::EnumName(quality));
}
// Counts from zero: chapter One gives "0", not "1".
std::string AnalyticSaver::ChapterNumberText(ChapterNumber chapter) {
    return std::to_string(static_cast<int>(chapter));
}
std::string AnalyticSaver::ChapterName(ChapterNumber chapter) {
    return std::string(mg::EnumName(chapter));
}

// The texts are written out by hand because they differ from the enumerator names: FearStatue is
// reported as "Pazuzu" and Maulgrim_Locker as a cupboard.
std::string AnalyticSaver::KillerId(DeathType death) {
    switch (death) {
        case DeathType::Maulgrim:
            return "Maulgrim";
        case DeathType::FearStatue:
            return "Pazuzu";
        case DeathType::Maulgrim_Bed:
            return "Maulgrim take out bed";
        case DeathType::Maulgrim_Locker:
            return "Maulgrim take out cupboard";
    }
    // Reached only by a value that matches no case; the caller then gets an empty id.
    return "";
}

std::string AnalyticSaver::OnOffText(bool on) {
    return on ? "On" : "Off";
}
std::string AnalyticSaver::LanguageText(bool english) {
    return english ? "English" : "Russian";
}

// The timer number follows the reward kind, not the amount of wards: DieHard gives "Timer03", for
// instance.
std::string AnalyticSaver::RewardTimerId(FearWardRewardType reward) {
    switch (reward) {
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
