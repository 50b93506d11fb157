#pragma once

#include <string>
#include <string_view>

#include "Enums/GameEnums.h"

/// Which chapter-completion fear wards were granted, one flag per chapter and difficulty, kept in
/// the preferences store as int 1/0. Chapter One's keys say "FearWard", the others "FearWards":
/// the keys are players' saves and keep their spelling.
class FearWardsData {
public:
    /// The stored key of a chapter at a difficulty; "" for Continue and Ghost.
    static std::string_view Key(ChapterNumber chapter, GameQuality quality);
    /// False when the key is missing or holds anything but 1.
    static bool Accrued(ChapterNumber chapter, GameQuality quality);
    static void SetAccrued(ChapterNumber chapter, GameQuality quality, bool accrued);

    static void SetBool(const std::string& key, bool state);
    static bool GetBool(const std::string& key);

    /// A chapter's completion reward: one fear ward the first time the chapter is finished at the
    /// selected difficulty, nothing after. True when a ward was given.
    static bool AccrueChapterFearWard(ChapterNumber chapter);
    /// Completes a chapter reward that a killed run left between the ward and its flag: the
    /// ward counted once, the flag set. Nothing when no reward was under way.
    static void FinishInterruptedGrant();
    /// The key that holds a reward under way as "<flag key>:<ward count before it>".
    static constexpr const char* kGrantUnderWay = "ChapterFearWardUnderWay";

    static bool NormalChapterOneFearWardsAccrued() {
        return Accrued(ChapterNumber::One, GameQuality::Normal);
    }
    static void SetNormalChapterOneFearWardsAccrued(bool v) {
        SetAccrued(ChapterNumber::One, GameQuality::Normal, v);
    }
    static bool HardChapterOneFearWardsAccrued() { return Accrued(ChapterNumber::One, GameQuality::Hard); }
    static void SetHardChapterOneFearWardsAccrued(bool v) {
        SetAccrued(ChapterNumber::One, GameQuality::Hard, v);
    }
    static bool InsaneChapterOneFearWardsAccrued() {
        return Accrued(ChapterNumber::One, GameQuality::Insane);
    }
    static void SetInsaneChapterOneFearWardsAccrued(bool v) {
        SetAccrued(ChapterNumber::One, GameQuality::Insane, v);
    }
    static bool NormalChapterTwoFearWardsAccrued() {
        return Accrued(ChapterNumber::Two, GameQuality::Normal);
    }
    static void SetNormalChapterTwoFearWardsAccrued(bool v) {
        SetAccrued(ChapterNumber::Two, GameQuality::Normal, v);
    }
    static bool HardChapterTwoFearWardsAccrued() { return Accrued(ChapterNumber::Two, GameQuality::Hard); }
    static void SetHardChapterTwoFearWardsAccrued(bool v) {
        SetAccrued(ChapterNumber::Two, GameQuality::Hard, v);
    }
    static bool InsaneChapterTwoFearWardsAccrued() {
        return Accrued(ChapterNumber::Two, GameQuality::Insane);
    }
    static void SetInsaneChapterTwoFearWardsAccrued(bool v) {
        SetAccrued(ChapterNumber::Two, GameQuality::Insane, v);
    }
    static bool NormalChapterThreeFearWardsAccrued() {
        return Accrued(ChapterNumber::Three, GameQuality::Normal);
    }
    static void SetNormalChapterThreeFearWardsAccrued(bool v) {
        SetAccrued(ChapterNumber::Three, GameQuality::Normal, v);
    }
    static bool HardChapterThreeFearWardsAccrued() {
        return Accrued(ChapterNumber::Three, GameQuality::Hard);
    }
    static void SetHardChapterThreeFearWardsAccrued(bool v) {
        SetAccrued(ChapterNumber::Three, GameQuality::Hard, v);
    }
    static bool InsaneChapterThreeFearWardsAccrued() {
        return Accrued(ChapterNumber::Three, GameQuality::Insane);
    }
    static void SetInsaneChapterThreeFearWardsAccrued(bool v) {
        SetAccrued(ChapterNumber::Three, GameQuality::Insane, v);
    }
    static bool NormalChapterFourthFearWardsAccrued() {
        return Accrued(ChapterNumber::Fourth, GameQuality::Normal);
    }
    static void SetNormalChapterFourthFearWardsAccrued(bool v) {
        SetAccrued(ChapterNumber::Fourth, GameQuality::Normal, v);
    }
    static bool HardChapterFourthFearWardsAccrued() {
        return Accrued(ChapterNumber::Fourth, GameQuality::Hard);
    }
    static void SetHardChapterFourthFearWardsAccrued(bool v) {
        SetAccrued(ChapterNumber::Fourth, GameQuality::Hard, v);
    }
    static bool InsaneChapterFourthFearWardsAccrued() {
        return Accrued(ChapterNumber::Fourth, GameQuality::Insane);
    }
    static void SetInsaneChapterFourthFearWardsAccrued(bool v) {
        SetAccrued(ChapterNumber::Fourth, GameQuality::Insane, v);
    }
    static bool NormalChapterFiveFearWardsAccrued() {
        return Accrued(ChapterNumber::Five, GameQuality::Normal);
    }
    static void SetNormalChapterFiveFearWardsAccrued(bool v) {
        SetAccrued(ChapterNumber::Five, GameQuality::Normal, v);
    }
    static bool HardChapterFiveFearWardsAccrued() { return Accrued(ChapterNumber::Five, GameQuality::Hard); }
    static void SetHardChapterFiveFearWardsAccrued(bool v) {
        SetAccrued(ChapterNumber::Five, GameQuality::Hard, v);
    }
    static bool InsaneChapterFiveFearWardsAccrued() {
        return Accrued(ChapterNumber::Five, GameQuality::Insane);
    }
    static void SetInsaneChapterFiveFearWardsAccrued(bool v) {
        SetAccrued(ChapterNumber::Five, GameQuality::Insane, v);
    }

private:
    // Refreshed on every read; the store stays the only truth.
    static inline bool _accrued[5][3] = {};
};
