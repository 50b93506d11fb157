#pragma once

#include <array>
#include <string>
#include <string_view>

#include "Enums/GameEnums.h"
#include "Platform/Core/Event.h"

/// Chapter progress in the preferences store: the current chapter, the done-marks and the
/// one-time markers that outlive a run.
class SaveManagementHelper {
public:
    /// The done-mark keys of chapters One to Five; they are also the chapter quests' ids.
    static constexpr std::array<const char*, 5> kChapterKeys = {"ChapterOne", "ChapterTwo", "ChapterThree",
                                                                "ChapterFourth", "ChapterFive"};
    static constexpr const char* kShownChaperBtn = "ShownChaperBtn";
    static constexpr const char* kContinueQuality = "ContinueQuality";

    /// Raised with every chapter set, repeats included; the list outlives the game scene, so a
    /// listener that goes away first must drop its subscription.
    static inline mg::Event<ChapterNumber> OnChapterChanged;

    /// The last opened chapter: One to Five.
    static ChapterNumber CurrentChapter();
    /// Stores the chapter (Continue and Ghost are not stored) and raises OnChapterChanged.
    static void SetCurrentChapter(ChapterNumber chapter);

    /// Prepares the store so that the next game scene starts at `chapter`: earlier chapters are
    /// marked done. Later marks are not removed; callers ClearSave first. Continue and Ghost do
    /// nothing.
    static void SetProgress(ChapterNumber chapter);
    /// Removes the five done-marks and "ShownChaperBtn".
    static void ClearSave();

    static bool IsPermanentVariableSet(std::string_view key);
    static void SetPermanentVariable(std::string_view key);

    /// "ChapterOne" … "ChapterFive"; "" for Continue and Ghost.
    static std::string_view ChapterKey(ChapterNumber chapter);
    /// "Reached" + chapter key + difficulty name, e.g. "ReachedChapterTwoHard"; "" for Continue and Ghost.
    static std::string ReachedKey(ChapterNumber chapter, GameQuality quality);

    /// A new engine forgets the chapter read last.
    static void Reset() { _chapterNumber = ChapterNumber::One; }

private:
    static inline ChapterNumber _chapterNumber = ChapterNumber::One;
};
