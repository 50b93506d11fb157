/*
 * Keeps chapter progress as keys in the preferences store and the current chapter in the player
 * profile. The static chapter field is a fallback for when the profile is gone. SetProgress writes
 * the done-marks first and then sets the chapter, so listeners of OnChapterChanged find the marks
 * in place.
 */
#include "Storage/SaveManagementHelper.h"

#include "Platform/Core/Log.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/SceneData/EnumTraits.h"
#include "Storage/PlayerData.h"

namespace {
constexpr const char* kDone = "Done";

bool IsPlayable(ChapterNumber chapter) {
    int value = static_cast<int>(chapter);
    return value >= static_cast<int>(ChapterNumber::One) && value <= static_cast<int>(ChapterNumber::Five);
}

PlayerData* Profile() {
    PlayerData* data = PlayerData::Instance();
    if (!data) mg::Log::Error("SaveManagementHelper: the player profile is gone; the chapter is not stored");
    return data;
}
}  // namespace

ChapterNumber SaveManagementHelper::CurrentChapter() {
    // The profile's answer replaces the remembered chapter; without a profile the last known one
    // is returned.
    if (PlayerData* data = Profile()) _chapterNumber = data->LastOpenedChapter();
    return _chapterNumber;
}

void SaveManagementHelper::SetCurrentChapter(ChapterNumber chapter) {
    // Continue or Ghost is remembered here and sent to the listeners, but the profile refuses it,
    // so the next CurrentChapter goes back to the stored chapter.
    _chapterNumber = chapter;
    if (PlayerData* data = Profile()) data->SetLastOpenedChapter(chapter);
    OnChapterChanged.Invoke(chapter);
}

void SaveManagementHelper::SetProgress(ChapterNumber chapter) {
    if (!IsPlayable(chapter)) return;
    int index = static_cast<int>(chapter);
    // Marks just the chapters before this one: index 2 marks "ChapterOne" and "ChapterTwo", and
    // index 0 marks none.
    for (int done = 0; done < index; ++done)
        mg::Preferences::SetString(kChapterKeys[done], kDone);
    if (chapter != ChapterNumber::One) mg::Preferences::SetString(kShownChaperBtn, "");
    // Set twice on purpose: listeners have always seen the chapter arrive twice and take a
    // repeat as harmless.
    SetCurrentChapter(chapter);
    SetCurrentChapter(chapter);
}

void SaveManagementHelper::ClearSave() {
    for (const char* key : kChapterKeys)
        mg::Preferences::DeleteKey(key);
    mg::Preferences::DeleteKey(kShownChaperBtn);
}

bool SaveManagementHelper::IsPermanentVariableSet(std::string_view key) {
    // The key's presence is the marker and its value is not looked at, so it stays set until the
    // key is deleted.
    return mg::Preferences::HasKey(key);
}

void SaveManagementHelper::SetPermanentVariable(std::string_view key) {
    mg::Preferences::SetString(key, "");
}

std::string_view SaveManagementHelper::ChapterKey(ChapterNumber chapter) {
    // The check keeps the index inside the five keys.
    return IsPlayable(chapter) ? kChapterKeys[static_cast<int>(chapter)] : "";
}

std::string SaveManagementHelper::ReachedKey(ChapterNumber chapter, GameQuality quality) {
    if (!IsPlayable(chapter)) return {};
    return "Reached" + std::string(ChapterKey(chapter)) + std::string(mg::EnumName(quality));
}
