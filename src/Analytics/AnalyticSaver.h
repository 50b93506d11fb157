#pragma once

#include <string>

#include "Enums/GameEnums.h"

/// Every analytics event of the game, one operation each, with its fixed texts. In the
/// step events d and c are passed as the caller chooses to write them: numbers in the
/// chapter scripts ("0".."2", "0".."4"), member names at the player's death; the helpers
/// below make both forms.
class AnalyticSaver {
public:
    /// "TapButton:MainMenu:" + buttonId (also used by the in-game windows).
    static void SetClickOnMainMenuEvent(const std::string& buttonId);
    /// "SettingsSet:Language:" + value ("English" or "Russian", see LanguageText).
    static void SetSettingsSetLanguageEvent(const std::string& value);
    /// "SettingsSet:Music:" + value ("On" or "Off", see OnOffText).
    static void SetSettingsSetMusicEvent(const std::string& value);
    /// "SettingsSet:Vibration:" + value.
    static void SetSettingsSetVibrationEvent(const std::string& value);
    /// "SettingsSet:Sounds:" + value.
    static void SetSettingsSetSoundEvent(const std::string& value);
    /// "SettingsSet:Brightness" with the brightness as value.
    static void SetSettingsSetBrightnessEvent(float value);
    /// "SettingsSet:Sensitivity" with the sensitivity as value.
    static void SetSettingsSetSensitivityEvent(float value);
    /// "TapIcon:GameWindow:" + iconId ("" when the item has no name).
    static void SetClickOnGameIconEvent(const std::string& iconId);
    /// "ActivateEntity:GameWindow:" + entityId.
    static void SetActivateEntityEvent(const std::string& entityId);
    /// "ActivateEntitySuccess:GameWindow:" + entityId.
    static void SetActivateEntitySuccessEvent(const std::string& entityId);
    /// "LaunchGame:Game:" + reason ("First" or "All").
    static void SetLaunchGameEvent(const std::string& reason);

    /// "TimeComplete:Difficulty" + d + ":Chapter" + c + ":Quest" + q, value seconds.
    static void SetTimeCompleteQuestEvent(const std::string& d, const std::string& c, const std::string& q,
                                          int seconds);
    /// "DifficultyStart:Difficulty" + d + ":Chapter" + c + ":Quest" + q.
    static void SetQuestDifficultyStartEvent(const std::string& d, const std::string& c,
                                             const std::string& q);
    /// "DifficultyFinish:Difficulty" + d + ":Chapter" + c + ":Quest" + q.
    static void SetQuestDifficultyFinishEvent(const std::string& d, const std::string& c,
                                              const std::string& q);
    /// "EnemyCaught:Difficulty" + d + ":Chapter" + c + ":Quest" + q + ":" + killerId, value seconds.
    static void SetEnemyCaughtEvent(const std::string& d, const std::string& c, const std::string& q,
                                    const std::string& killerId, int seconds);

    /// Progression start: "Difficulty" + d; "Chapter" + c; "Quest" + q.
    static void SetStartDifficultyLevelEvent(const std::string& d, const std::string& c,
                                             const std::string& q);
    /// Progression complete, as above, score seconds.
    static void SetCompletedDifficultyLevelEvent(const std::string& d, const std::string& c,
                                                 const std::string& q, int seconds);
    /// Progression fail, as above, score seconds.
    static void SetFailDifficultyLevelEvent(const std::string& d, const std::string& c, const std::string& q,
                                            int seconds);
    /// Progression start: "Difficulty_GhostModeLevel"; "Chapter" + c; "Quest" + q.
    static void SetStartGhostModeEvent(const std::string& c, const std::string& q);
    /// Progression complete, as above, score seconds.
    static void SetCompletedGhostModeEvent(const std::string& c, const std::string& q, int seconds);
    /// Progression fail, as above, score seconds.
    static void SetFailGhostModeEvent(const std::string& c, const std::string& q, int seconds);

    /// Resource sink: "FearWard", 1, "MainGame", "Use".
    static void SetSpendingFearWardsEvent();
    /// Resource source: "FearWard", number, timerId ("" when none), "Take".
    static void SetReceivedFearWardsEvent(int number, const std::string& timerId);
    /// Resource source: "FearWard", number, "ChapterComplete", "Gain".
    static void SetRewardChapterCompleteFearWardsEvent(int number);

    // The texts the callers put in.
    /// "0", "1", "2".
    static std::string DifficultyNumber(GameQuality quality);
    /// "Normal", "Hard", "Insane".
    static std::string DifficultyName(GameQuality quality);
    /// "0" for chapter One up to "4" for chapter Five.
    static std::string ChapterNumberText(ChapterNumber chapter);
    /// "One", "Two", "Three", "Fourth", "Five".
    static std::string ChapterName(ChapterNumber chapter);
    /// "Maulgrim", "Pazuzu", "Maulgrim take out bed", "Maulgrim take out cupboard".
    static std::string KillerId(DeathType death);
    /// "On" / "Off".
    static std::string OnOffText(bool on);
    /// "English" / "Russian".
    static std::string LanguageText(bool english);
    /// "Timer01".."Timer04" for Hope, Aegis, DieHard, Immortal.
    static std::string RewardTimerId(FearWardRewardType reward);
};
