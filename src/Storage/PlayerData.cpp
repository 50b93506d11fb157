/*
 * Reads and writes the player's profile values through the preferences store. Each getter
 * refreshes its field from the store before returning it, and each setter updates the field and
 * the store together. Flags are kept as the integers 1 and 0.
 */
#include "Storage/PlayerData.h"

#include "Core/GameData.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/SceneData/FieldVisitor.h"

namespace {
constexpr const char* kFearWardCount = "FearWardCount";
constexpr const char* kFearWardUsed = "FearWardUsed";
constexpr const char* kPrivacyPolicyAccepted = "PrivacyPolicyAccepted";
}  // namespace

// Visits the cached fields without reading the store, so they show what the last getter or setter
// left in them.
void PlayerData::Visit(mg::FieldVisitor& v) {
    v.State("LastOpenedChapter", _lastOpenedChapter);
    v.State("FearWardCount", _fearWardCount);
    v.State("FearWardUsed", _fearWardUsed);
    v.State("PrivacyPolicyAccepted", _privacyPolicyAccepted);
}

ChapterNumber PlayerData::LastOpenedChapter() {
    // The store counts chapters from 1 and the enum from 0: a stored 3 becomes enum value 2, and a
    // number outside 1 to 5 reads as One.
    int stored = mg::Preferences::GetInt(GameData::PlayerPrefsKeyAlias::LAST_OPENED_CHAPTER);
    _lastOpenedChapter =
        (stored >= 1 && stored <= 5) ? static_cast<ChapterNumber>(stored - 1) : ChapterNumber::One;
    return _lastOpenedChapter;
}

void PlayerData::SetLastOpenedChapter(ChapterNumber chapter) {
    int value = static_cast<int>(chapter);
    // Leaves before either write, so the field and the store both keep the last playable chapter.
    if (value < 0 || value > static_cast<int>(ChapterNumber::Five)) return;
    _lastOpenedChapter = chapter;
    mg::Preferences::SetInt(GameData::PlayerPrefsKeyAlias::LAST_OPENED_CHAPTER, value + 1);
}

int PlayerData::FearWardCount() {
    _fearWardCount = mg::Preferences::GetInt(kFearWardCount);
    return _fearWardCount;
}

void PlayerData::SetFearWardCount(int count) {
    _fearWardCount = count;
    mg::Preferences::SetInt(kFearWardCount, count);
}

bool PlayerData::FearWardUsed() {
    return _fearWardUsed = GetBool(kFearWardUsed);
}

void PlayerData::SetFearWardUsed(bool used) {
    _fearWardUsed = used;
    SetBool(kFearWardUsed, used);
}

bool PlayerData::PrivacyPolicyAccepted() {
    return _privacyPolicyAccepted = GetBool(kPrivacyPolicyAccepted);
}

void PlayerData::SetPrivacyPolicyAccepted(bool accepted) {
    _privacyPolicyAccepted = accepted;
    SetBool(kPrivacyPolicyAccepted, accepted);
}

void PlayerData::AddFearWard(int add) {
    // Starts from the stored count, not the cached field: with 2 in the store, adding 3 writes 5.
    SetFearWardCount(FearWardCount() + add);
}

void PlayerData::SetBool(const std::string& key, bool state) {
    mg::Preferences::SetInt(key, state ? 1 : 0);
}

bool PlayerData::GetBool(const std::string& key) {
    // Just the number 1 reads as true; any other stored number is false.
    return mg::Preferences::GetInt(key) == 1;
}
