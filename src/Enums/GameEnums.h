/*
 * Defines the shared enumerations and gives each one a name table through MG_ENUM_NAMES. The
 * tables let code turn a value into text and back: SkinController reads an ItemId from a template
 * by name, and FearWardItemView builds a button's analytics name from its reward type. A new
 * member needs an entry in both its enum and its table.
 */
#pragma once

#include "Platform/SceneData/EnumTraits.h"

// The enumerations every subsystem shares. Their member names are stored in saves and
// sent in analytics, so they keep their established spelling.

enum class ChapterNumber { One = 0, Two = 1, Three = 2, Fourth = 3, Five = 4, Continue = 5, Ghost = 6 };
enum class GameQuality { Normal = 0, Hard = 1, Insane = 2 };
enum class MaulgrimBehaviourEnum { Ghost = 0, Polterheist = 1, Normal = 2 };
enum class DeathType { Maulgrim = 0, FearStatue = 1, Maulgrim_Bed = 2, Maulgrim_Locker = 3 };
enum class ItemType { Empty = 0, FullKeyNote = 1, PartKeyNote = 2, Tool = 3, Key = 4, Symbol = 5, Lamp = 6 };
enum class HidenObjectName { Bad = 0, Table = 1, Shelf = 2 };
// The lower-case i in inRelax is part of the name, and the table below repeats it.
enum class FearState { InFear = 0, inRelax = 1, TransitionToFear = 2, TransitionToRelax = 3 };
enum class TrackName { Player = 0, Enemy = 1 };
// FearWardPopupController lists these members in kTypes and maps them to views in View, so a new
// reward has to be added there too.
enum class FearWardRewardType { Hope = 0, Aegis = 1, DieHard = 2, Immortal = 3 };
enum class ItemId {
    Main = 0,
    EvilClown = 1,
    JackOLantern = 2,
    PlagueDoctor = 3,
    EvilSanta = 4,
    Krampus = 5,
    Scrooge = 6
};

// The values start at zero, so they run one behind the chapter they name: One is 0 and Fourth is
// 3.
MG_ENUM_NAMES(ChapterNumber, {"One", ChapterNumber::One}, {"Two", ChapterNumber::Two},
              {"Three", ChapterNumber::Three}, {"Fourth", ChapterNumber::Fourth},
              {"Five", ChapterNumber::Five}, {"Continue", ChapterNumber::Continue},
              {"Ghost", ChapterNumber::Ghost});
MG_ENUM_NAMES(GameQuality, {"Normal", GameQuality::Normal}, {"Hard", GameQuality::Hard},
              {"Insane", GameQuality::Insane});
MG_ENUM_NAMES(MaulgrimBehaviourEnum, {"Ghost", MaulgrimBehaviourEnum::Ghost},
              {"Polterheist", MaulgrimBehaviourEnum::Polterheist}, {"Normal", MaulgrimBehaviourEnum::Normal});
MG_ENUM_NAMES(DeathType, {"Maulgrim", DeathType::Maulgrim}, {"FearStatue", DeathType::FearStatue},
              {"Maulgrim_Bed", DeathType::Maulgrim_Bed}, {"Maulgrim_Locker", DeathType::Maulgrim_Locker});
MG_ENUM_NAMES(ItemType, {"Empty", ItemType::Empty}, {"FullKeyNote", ItemType::FullKeyNote},
              {"PartKeyNote", ItemType::PartKeyNote}, {"Tool", ItemType::Tool}, {"Key", ItemType::Key},
              {"Symbol", ItemType::Symbol}, {"Lamp", ItemType::Lamp});
MG_ENUM_NAMES(HidenObjectName, {"Bad", HidenObjectName::Bad}, {"Table", HidenObjectName::Table},
              {"Shelf", HidenObjectName::Shelf});
MG_ENUM_NAMES(FearState, {"InFear", FearState::InFear}, {"inRelax", FearState::inRelax},
              {"TransitionToFear", FearState::TransitionToFear},
              {"TransitionToRelax", FearState::TransitionToRelax});
MG_ENUM_NAMES(TrackName, {"Player", TrackName::Player}, {"Enemy", TrackName::Enemy});
MG_ENUM_NAMES(FearWardRewardType, {"Hope", FearWardRewardType::Hope}, {"Aegis", FearWardRewardType::Aegis},
              {"DieHard", FearWardRewardType::DieHard}, {"Immortal", FearWardRewardType::Immortal});
// Template files hold these spellings under _itemId, for example "Krampus" for value 5, so
// renaming a string breaks the lookup for templates that still use the old one.
MG_ENUM_NAMES(ItemId, {"Main", ItemId::Main}, {"EvilClown", ItemId::EvilClown},
              {"JackOLantern", ItemId::JackOLantern}, {"PlagueDoctor", ItemId::PlagueDoctor},
              {"EvilSanta", ItemId::EvilSanta}, {"Krampus", ItemId::Krampus}, {"Scrooge", ItemId::Scrooge});
