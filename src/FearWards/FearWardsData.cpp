/*
 * Records which chapter rewards were given and grants each one once per chapter and difficulty. A
 * grant writes a note, adds the ward, sets the flag and then removes the note, and
 * FinishInterruptedGrant reads a leftover note to complete what is missing. Flags go through
 * PlayerData, while the note goes straight to the preferences store.
 */
#include "FearWards/FearWardsData.h"

#include <array>
#include <charconv>

#include "Analytics/AnalyticSaver.h"
#include "Core/ComplexityController.h"
#include "Platform/Core/Log.h"
#include "Platform/Preferences/Preferences.h"
#include "Storage/PlayerData.h"

namespace {
using ChapterKeys = std::array<const char*, 3>;

// Rows by chapter, columns by difficulty (Normal, Hard, Insane).
constexpr std::array<ChapterKeys, 5> kKeys = {{
    {"NormalChapterOneFearWardAccrued", "HardChapterOneFearWardAccrued", "InsaneChapterOneFearWardAccrued"},
    {"NormalChapterTwoFearWardsAccrued", "HardChapterTwoFearWardsAccrued",
     "InsaneChapterTwoFearWardsAccrued"},
    {"NormalChapterThreeFearWardsAccrued", "HardChapterThreeFearWardsAccrued",
     "InsaneChapterThreeFearWardsAccrued"},
    {"NormalChapterFourthFearWardsAccrued", "HardChapterFourthFearWardsAccrued",
     "InsaneChapterFourthFearWardsAccrued"},
    {"NormalChapterFiveFearWardsAccrued", "HardChapterFiveFearWardsAccrued",
     "InsaneChapterFiveFearWardsAccrued"},
}};

// Guards the indexes into both kKeys and _accrued, so a new chapter or difficulty needs these
// bounds and both tables widened together.
bool InTable(ChapterNumber chapter, GameQuality quality) {
    int c = static_cast<int>(chapter);
    int q = static_cast<int>(quality);
    return c >= 0 && c < 5 && q >= 0 && q < 3;
}
}  // namespace

std::string_view FearWardsData::Key(ChapterNumber chapter, GameQuality quality) {
    if (!InTable(chapter, quality)) return {};
    return kKeys[static_cast<int>(chapter)][static_cast<int>(quality)];
}

bool FearWardsData::Accrued(ChapterNumber chapter, GameQuality quality) {
    if (!InTable(chapter, quality)) return false;
    bool& cached = _accrued[static_cast<int>(chapter)][static_cast<int>(quality)];
    // The store is read on each call, so a flag written through SetBool directly is seen here too.
    cached = GetBool(std::string(Key(chapter, quality)));
    return cached;
}

void FearWardsData::SetAccrued(ChapterNumber chapter, GameQuality quality, bool accrued) {
    if (!InTable(chapter, quality)) {
        mg::Log::Error("FearWardsData: no fear-ward flag for this chapter");
        return;
    }
    _accrued[static_cast<int>(chapter)][static_cast<int>(quality)] = accrued;
    SetBool(std::string(Key(chapter, quality)), accrued);
}

void FearWardsData::SetBool(const std::string& key, bool state) {
    PlayerData::SetBool(key, state);
}

bool FearWardsData::GetBool(const std::string& key) {
    return PlayerData::GetBool(key);
}

bool FearWardsData::AccrueChapterFearWard(ChapterNumber chapter) {
    // The difficulty is not known yet, so Normal stands in and only the chapter is really tested.
    if (!InTable(chapter, GameQuality::Normal)) {
        mg::Log::Error("FearWardsData: only chapters One to Five grant a fear ward");
        return false;
    }
    // This must come before the flag is read and before a new note is written: the old note may
    // still have to set that very flag, and the new one would overwrite it.
    FinishInterruptedGrant();
    GameQuality quality = ComplexityController::Complexity();
    if (Accrued(chapter, quality)) return false;
    PlayerData* profile = PlayerData::Instance();
    if (!profile) {
        // Marking it given without the ward would cheat the player out of it for good.
        mg::Log::Error("FearWardsData: the player profile is gone; the chapter's fear ward waits");
        return false;
    }
    // The ward and its flag are two writes: the note before them lets a run killed in between
    // finish the reward instead of giving it a second time or never.
    mg::Preferences::SetString(
        kGrantUnderWay, std::string(Key(chapter, quality)) + ":" + std::to_string(profile->FearWardCount()));
    profile->AddFearWard(1);
    AnalyticSaver::SetRewardChapterCompleteFearWardsEvent(1);
    SetAccrued(chapter, quality, true);
    // The note goes last, once ward and flag are both in place; removed earlier, a stop in between
    // would leave nothing to resume from.
    mg::Preferences::DeleteKey(kGrantUnderWay);
    return true;
}

// With the note "HardChapterTwoFearWardsAccrued:4" and the flag unset, a count of 4 means the ward
// was never added, so it is added now; any other count means only the flag is missing. If the flag
// is already set, just the note is removed.
void FearWardsData::FinishInterruptedGrant() {
    if (!mg::Preferences::HasKey(kGrantUnderWay)) return;
    const std::string note = mg::Preferences::GetString(kGrantUnderWay);
    const auto colon = note.rfind(':');
    int before = 0;
    const char* digits = note.data() + (colon == std::string::npos ? 0 : colon + 1);
    const bool parsed = colon != std::string::npos &&
                        std::from_chars(digits, note.data() + note.size(), before).ec == std::errc{};
    const std::string key = parsed ? note.substr(0, colon) : std::string();
    // A note that failed to parse leaves an empty key, which matches no row and so ends up with
    // the unknown ones. Checking against the table keeps a damaged note from setting some
    // unrelated flag.
    bool known = false;
    for (const auto& row : kKeys)
        for (const char* k : row)
            known |= key == k;
    PlayerData* profile = PlayerData::Instance();
    if (!known) {
        mg::Log::Error("FearWardsData: an unreadable reward note '" + note + "' is dropped");
    } else if (profile && !GetBool(key)) {
        if (profile->FearWardCount() == before) profile->AddFearWard(1);
        SetBool(key, true);
        mg::Log::Info("FearWardsData: finished the chapter reward a closed run left under way");
    } else if (!profile) {
        return;  // kept for a run that has its profile
    }
    mg::Preferences::DeleteKey(kGrantUnderWay);
}
