#include "UI/DeathReason.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Characters, not bytes: Russian takes two bytes a letter.
std::size_t Length(const std::string& utf8) {
    std::size_t n = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

bool HasCyrillic(const std::string& utf8) {
    for (std::size_t i = 0; i + 1 < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c == 0xD0 || c == 0xD1) return true;
    }
    return false;
}

}  // namespace

TEST(DeathReason, EachCauseTellsWhatCaughtThePlayerAndATipThatFitsItInBothLanguages) {
    struct Row {
        DeathType type;
        HuntClue clue;
        const char* lineEn;  // words the line must hold
        const char* lineRu;
        const char* tipEn;
        const char* tipRu;
    };
    const Row rows[] = {
        {DeathType::Maulgrim, HuntClue::SeenAhead, "in front of it", "перед собой", "way it faces",
         "смотрит"},
        {DeathType::Maulgrim, HuntClue::SeenBehind, "behind its back", "за спиной", "back is no cover",
         "Спина"},
        {DeathType::Maulgrim, HuntClue::HeardNoise, "heard a noise", "услышал шум", "make noise", "шумите"},
        {DeathType::Maulgrim_Bed, HuntClue::SearchedHiding, "saw you hide and dragged you from under the bed",
         "из-под кровати", "lost sight", "не видит"},
        {DeathType::Maulgrim_Locker, HuntClue::SearchedHiding,
         "saw you hide and pulled you out of the wardrobe", "из шкафа", "lost sight", "не видит"},
        {DeathType::Maulgrim_Bed, HuntClue::CaughtLeavingHiding, "came out of hiding", "вышли из укрытия",
         "steps fade", "шаги стихнут"},
        {DeathType::Maulgrim_Locker, HuntClue::CaughtLeavingHiding, "came out of hiding", "вышли из укрытия",
         "steps fade", "шаги стихнут"},
        {DeathType::Maulgrim_Bed, HuntClue::None, "under the bed", "под кроватью", "see you go in",
         "не видел"},
        {DeathType::Maulgrim_Locker, HuntClue::None, "in the wardrobe", "в шкафу", "see you go in",
         "не видел"},
        // The statue kills whatever the Maulgrim was doing.
        {DeathType::FearStatue, HuntClue::None, "statue", "статуи", "lamp", "фонарь"},
        {DeathType::FearStatue, HuntClue::SeenAhead, "statue", "статуи", "lamp", "фонарь"},
        // A hiding-place clue on a kill in the open, or none at all: the plain account.
        {DeathType::Maulgrim, HuntClue::None, "caught you", "настиг", "steps", "шагам"},
        {DeathType::Maulgrim, HuntClue::SearchedHiding, "caught you", "настиг", "steps", "шагам"},
    };
    std::set<std::string> lines;
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.lineEn) + " / " + std::to_string(static_cast<int>(r.clue)));
        const LocalizatedText line = DeathReason::Line({r.type, r.clue});
        const LocalizatedText tip = DeathReason::Tip({r.type, r.clue});
        EXPECT_NE(line.EngText().find(r.lineEn), std::string::npos) << line.EngText();
        EXPECT_NE(line.RusText().find(r.lineRu), std::string::npos) << line.RusText();
        EXPECT_NE(tip.EngText().find(r.tipEn), std::string::npos) << tip.EngText();
        EXPECT_NE(tip.RusText().find(r.tipRu), std::string::npos) << tip.RusText();
        for (const std::string* ru : {&line.RusText(), &tip.RusText()})
            EXPECT_TRUE(HasCyrillic(*ru)) << *ru;
        for (const std::string* en : {&line.EngText(), &tip.EngText()})
            EXPECT_FALSE(HasCyrillic(*en)) << *en;
        // One line each in the window: the line at 42 px and the tip at 32 px across 1300 units.
        for (const std::string* text : {&line.EngText(), &line.RusText()})
            EXPECT_LE(Length(*text), 66u) << *text;
        for (const std::string* text : {&tip.EngText(), &tip.RusText()})
            EXPECT_LE(Length(*text), 82u) << *text;
        lines.insert(line.EngText());
    }
    // Every account but the repeated ones (the two leaving rows, the two statue rows, the two plain
    // rows) is its own.
    EXPECT_EQ(lines.size(), std::size(rows) - 3);
}
