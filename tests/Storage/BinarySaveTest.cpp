/*
 * Checks that a look's saved record keeps its byte layout, that a damaged, missing or replaced
 * file reads as no record, and that a failed or killed write leaves a whole one. Some tests call
 * BinarySave directly on a folder of their own. Those on bad content go through
 * ItemDataController, which reads from GameData in the data folder, so StorageSystem must have
 * made that folder first. They also set in-memory preferences as the current ones and clear that
 * pointer before the store goes.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "Platform/Core/Log.h"
#include "Platform/Files/Files.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/Preferences/PreferencesStore.h"
#include "Storage/BinarySave.h"
#include "Storage/Crc32.h"
#include "Storage/ItemDataController.h"
#include "Storage/StorageSystem.h"
#include "Support/BadFile.h"
#include "Support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

// Appends the CRC-32 of the body, lowest byte first: a sum of 0x11223344 is stored as 44 33 22 11.
// This lets a test change a field and still pass the checksum.
std::string WithChecksum(std::string body) {
    std::uint32_t crc = Crc32::Of(body);
    for (int i = 0; i < 4; ++i)
        body.push_back(static_cast<char>((crc >> (8 * i)) & 0xFFu));
    return body;
}

/// The record of Krampus, available and in use, with its body bytes changed and re-signed.
std::string Resigned(std::size_t at, char byte) {
    // The first 14 bytes are the body; the old checksum is cut off and made anew after the change.
    // `at` must stay below 14.
    std::string body = BinarySave::Encode(ItemInfo(ItemId::Krampus, true, true)).substr(0, 14);
    body[at] = byte;
    return WithChecksum(body);
}

fs::path FreshFolder(const std::string& name) {
    fs::path folder = mg::Files::PersistentDataPath() / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

}  // namespace

TEST(BinarySave, TheRecordLayoutIsPinnedByAShippedFile) {
    // A changed layout would make every player's chosen look vanish.
    auto bytes = mg::Files::ReadFile(fs::path(MAULGRIM_TEST_FIXTURES) / "storage" / "EvilSanta.dat");
    ASSERT_TRUE(bytes);
    std::string why;
    auto record = BinarySave::Decode(*bytes, &why);
    ASSERT_TRUE(record) << why;
    EXPECT_EQ(*record, ItemInfo(ItemId::EvilSanta, true, true));
    // Encoding has to give the shipped bytes back. A layout change made to Encode and Decode alike
    // would pass the round trip below but fails here.
    EXPECT_EQ(BinarySave::Encode(*record), *bytes);
}

TEST(BinarySave, EveryLookAndFlagSurvivesTheRoundTrip) {
    // Scrooge is taken as the last id, so a look added after it is not covered until this bound
    // moves. Flags 0 to 3 give all four pairs; 2, for example, is in use but not available.
    for (int id = 0; id <= static_cast<int>(ItemId::Scrooge); ++id)
        for (int flags = 0; flags < 4; ++flags) {
            ItemInfo info(static_cast<ItemId>(id), flags & 1, flags & 2);
            std::string why;
            auto back = BinarySave::Decode(BinarySave::Encode(info), &why);
            ASSERT_TRUE(back) << id << "/" << flags << ": " << why;
            EXPECT_EQ(*back, info);
        }
}

TEST(BinarySave, AMalformedFileReadsAsNoRecordWithOneErrorAndStaysAsItIs) {
    auto store = mg::PreferencesStore::OpenInMemory();
    mg::Preferences::SetCurrent(store.get());
    mgtest::TestWorld w;
    const std::string valid = BinarySave::Encode(ItemInfo(ItemId::Krampus, true, true));

    std::vector<std::pair<std::string, std::string>> cases;
    // Starts with the empty file, n = 0, and ends one byte short of the full record.
    for (std::size_t n = 0; n < valid.size(); ++n)
        cases.push_back({"cut at " + std::to_string(n), valid.substr(0, n)});
    cases.push_back({"a byte too many", valid + '\0'});
    cases.push_back({"wrong magic", "MGIX" + valid.substr(4)});
    // The re-signed cases carry a matching checksum, so it can't be what refuses them: the check
    // of the magic, version, look or flag has to.
    cases.push_back({"wrong magic, re-signed", Resigned(0, 'X')});
    cases.push_back({"version 2, re-signed", Resigned(4, 2)});
    cases.push_back({"version 0, re-signed", Resigned(4, 0)});
    cases.push_back({"unknown look, re-signed", Resigned(8, 99)});
    cases.push_back({"flag of 2, re-signed", Resigned(13, 2)});
    for (std::size_t at = 0; at < valid.size(); ++at) {
        std::string flipped = valid;
        flipped[at] = static_cast<char>(flipped[at] ^ 0x01);
        cases.push_back({"bit flipped in byte " + std::to_string(at), flipped});
    }
    std::mt19937 random(1234);
    // Length 18 is that of a whole record, 14 bytes and 4 of checksum, so that noise can't be
    // refused by its size.
    for (std::size_t length : {4u, 17u, 18u, 18u, 18u, 19u, 64u}) {
        std::string noise(length, '\0');
        for (char& c : noise)
            c = static_cast<char>(random() & 0xFF);
        cases.push_back({"random " + std::to_string(length) + " bytes", noise});
    }

    ASSERT_NE(StorageSystem::Instance(), nullptr);  // it makes the folder
    const fs::path file = mg::Files::PersistentDataPath() / "GameData" / "Krampus.dat";
    for (const auto& [name, bytes] : cases) {
        ASSERT_TRUE(mg::Files::WriteFileAtomic(file, bytes)) << name;
        mg::LogCapture log;
        EXPECT_FALSE(ItemDataController::GetItemInfo(ItemId::Krampus)) << name;
        std::vector<std::string> errors;
        for (const auto& line : log.Lines())
            if (line.level == mg::LogLevel::Error) errors.push_back(line.message);
        ASSERT_EQ(errors.size(), 1u) << name;
        EXPECT_NE(errors[0].find(file.string()), std::string::npos) << name << ": " << errors[0];
        EXPECT_EQ(mg::Files::ReadFile(file), bytes) << name << ": the file must be left as it was";
    }
    fs::remove(file);
    mg::Preferences::SetCurrent(nullptr);
}

TEST(BinarySave, AMissingFileIsNoRecordWithoutAnError) {
    fs::path folder = FreshFolder("binary-missing");
    mg::LogCapture log;
    EXPECT_FALSE(BinarySave::GetSave(folder / "Main.dat"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST(BinarySave, AWriteThatFailsKeepsTheOldRecord) {
    fs::path folder = FreshFolder("binary-failed-write");
    ASSERT_TRUE(BinarySave::Save(folder / "Main.dat", ItemInfo(ItemId::Main, true, false)));
    mg::LogCapture log;
    // A folder where the file should be: the write cannot replace it.
    EXPECT_FALSE(BinarySave::Save(folder, ItemInfo(ItemId::Main, true, true)));
    EXPECT_EQ(log.CountLevel(mg::LogLevel::Error), 1);
    // The old record lies inside the folder just used as a target, so clearing the folder away to
    // make room would lose it.
    EXPECT_EQ(BinarySave::GetSave(folder / "Main.dat"), ItemInfo(ItemId::Main, true, false));
}

TEST(BinarySave, ARecordRewrittenByAKilledProcessIsTheOldOrTheNewOne) {
    fs::path file = FreshFolder("binary-kill") / "Scrooge.dat";
    // The records differ in both flags, so a mix of the two would equal neither.
    const ItemInfo records[2] = {ItemInfo(ItemId::Scrooge, false, false),
                                 ItemInfo(ItemId::Scrooge, true, true)};
    ASSERT_TRUE(BinarySave::Save(file, records[0]));

    for (int round = 0; round < 12; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            // The child leaves this loop only by the kill or by _exit, so it can't go on to run
            // the parent's checks and tests.
            for (unsigned i = 0;; ++i) {
                BinarySave::Save(file, records[i % 2]);
                char done = 1;
                if (write(ready[1], &done, 1) != 1) _exit(1);
            }
        }
        // With the parent's copy of the write end closed, the read below returns 0 if the child
        // dies early instead of waiting for ever.
        close(ready[1]);
        // Let it finish a few rewrites, a different number each round, then kill it mid-loop.
        for (int i = 0; i <= round % 4; ++i) {
            // One byte stands for one finished rewrite: round 0 waits for one, round 3 for four,
            // round 4 for one again.
            char done = 0;
            ASSERT_EQ(read(ready[0], &done, 1), 1);
        }
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        close(ready[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        mg::LogCapture log;
        auto record = BinarySave::GetSave(file);
        ASSERT_TRUE(record) << "round " << round << ": "
                            << (log.Lines().empty() ? "" : log.Lines()[0].message);
        EXPECT_TRUE(*record == records[0] || *record == records[1]) << "round " << round;
    }
}

TEST(BinarySave, ABadFileInPlaceOfARecordGivesOneErrorAndTheShopGoesOn) {
    auto store = mg::PreferencesStore::OpenInMemory();
    mg::Preferences::SetCurrent(store.get());
    mgtest::TestWorld w;
    ASSERT_NE(StorageSystem::Instance(), nullptr);
    const fs::path file = mg::Files::PersistentDataPath() / "GameData" / "Krampus.dat";
    for (mgtest::BadFile kind : mgtest::AllBadFiles()) {
        SCOPED_TRACE(mgtest::Name(kind));
        ASSERT_TRUE(mgtest::MakeBadFile(kind, file));
        mg::LogCapture log;
        EXPECT_FALSE(ItemDataController::GetItemInfo(ItemId::Krampus));
        ASSERT_EQ(log.CountLevel(mg::LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains("\"" + file.string() + "\"")) << log.Lines()[0].message;

        // Choosing the look replaces what is there, except a folder, which only the player removes.
        log.Clear();
        ItemInfo krampus(ItemId::Krampus, true, false);
        ItemDataController::UseItem(krampus);
        // A folder keeps its place: one error and still no record. For the other kinds the save
        // logs no error and the record reads back.
        bool replaced = kind != mgtest::BadFile::Folder;
        EXPECT_EQ(log.CountLevel(mg::LogLevel::Error), replaced ? 0 : 1);
        EXPECT_EQ(ItemDataController::GetItemInfo(ItemId::Krampus).has_value(), replaced);
    }
    fs::remove_all(file);
    mg::Preferences::SetCurrent(nullptr);
}
