/*
 * Checks that the preferences store keeps values with their types, survives restarts and a killed
 * writer, and stays usable when its file is damaged, foreign, locked, unwritable or not a file at
 * all. A test prepares a path in its own temporary folder, opens the store on it, and judges the
 * result by what the store returns, what the folder holds and how many errors were logged. A
 * restart is played by destroying the store and opening the same path again, so the old one must
 * be reset first. LogCapture has to exist before the call whose errors are counted.
 */
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include "Platform/Core/Log.h"
#include "Platform/Preferences/PreferencesStore.h"
#include "Support/BadFile.h"
#include "Support/TempDir.h"

namespace fs = std::filesystem;
using mg::LogCapture;
using mg::LogLevel;
using mg::PreferencesStore;

namespace {

using mgtest::TempDir;

// Replaces whatever the file held. Writing a std::string sends its full length, so zero bytes
// inside it are kept.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A file that cannot be opened reads as an empty string, with no error raised.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Sorted because a directory iterator gives entries in no fixed order, and callers compare the
// whole list.
std::vector<std::string> PreferencesStoreNames(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(dir))
        names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

using Value = std::variant<int, float, std::string>;

struct PreferencesStoreEntry {
    std::string key;
    Value value;
};

// Keys differing only in case must stay apart, also on disk after a restart.
const std::vector<PreferencesStoreEntry>& PreferencesStoreProfile() {
    // The extremes of int and a very small float show a value that is clipped or rounded on its
    // way to disk. "Bytes" has a zero byte in the middle and is built with an explicit length,
    // since the plain constructor would stop at that byte. The last key contains a quote and SQL
    // text, which must be treated as part of the name.
    static const std::vector<PreferencesStoreEntry> entries = {
        {"FearWardCount", 3},
        {"Lowest", INT_MIN},
        {"Highest", INT_MAX},
        {"WatchTutorial", 1.f},
        {"Brightness", -0.375f},
        {"Tiny", 1e-30f},
        {"ContinueQuality", std::string("Insane")},
        {"ShownChaperBtn", std::string("")},
        {"Bytes", std::string("Ночь\0после", sizeof("Ночь\0после") - 1)},
        {"Hard", 1},
        {"hard", std::string("lower")},
        {"HARD", 2.5f},
        {"Reached ChapterOne Normal", std::string("Yes")},
        {"key'); DROP TABLE preferences; --", 7},
    };
    return entries;
}

void Store(PreferencesStore& store, const PreferencesStoreEntry& entry) {
    // A variant holds one alternative at a time, so exactly one of the three setters runs.
    if (auto i = std::get_if<int>(&entry.value)) store.SetInt(entry.key, *i);
    if (auto f = std::get_if<float>(&entry.value)) store.SetFloat(entry.key, *f);
    if (auto s = std::get_if<std::string>(&entry.value)) store.SetString(entry.key, *s);
}

// Each read gives the value when the type matches and the caller's default otherwise.
void ExpectHolds(const PreferencesStore& store, const PreferencesStoreEntry& entry) {
    SCOPED_TRACE("key " + entry.key);
    EXPECT_TRUE(store.HasKey(entry.key));
    auto i = std::get_if<int>(&entry.value);
    auto f = std::get_if<float>(&entry.value);
    auto s = std::get_if<std::string>(&entry.value);
    // Each getter is asked twice, with its built-in default and with one given by the caller. For
    // "Hard", stored as the int 1, GetInt gives 1 both times, GetFloat gives 0 and then -7.5, and
    // GetString gives "" and then "none".
    EXPECT_EQ(store.GetInt(entry.key), i ? *i : 0);
    EXPECT_EQ(store.GetInt(entry.key, -7), i ? *i : -7);
    EXPECT_EQ(store.GetFloat(entry.key), f ? *f : 0.f);
    EXPECT_EQ(store.GetFloat(entry.key, -7.5f), f ? *f : -7.5f);
    EXPECT_EQ(store.GetString(entry.key), s ? *s : "");
    EXPECT_EQ(store.GetString(entry.key, "none"), s ? *s : "none");
}

// The same values are checked in a store without a file, in one still open on its file, and in one
// reopened from that file.
enum class Life { InMemory, OnDisk, AfterRestart };

std::string Name(Life life) {
    switch (life) {
        case Life::InMemory:
            return "InMemory";
        case Life::OnDisk:
            return "OnDisk";
        case Life::AfterRestart:
            return "AfterRestart";
    }
    return "";
}
// GoogleTest finds this by argument-dependent lookup and prints the name in failure messages. It
// must stay in the same namespace as the enum.
void PrintTo(Life life, std::ostream* out) {
    *out << Name(life);
}

class PreferencesStoreValues : public ::testing::TestWithParam<Life> {};

TEST_P(PreferencesStoreValues, keepTheirTypeAndReadOtherTypesAsDefaults) {
    TempDir dir;
    fs::path file = dir.Path() / "prefs.db";
    LogCapture log;
    auto store =
        GetParam() == Life::InMemory ? PreferencesStore::OpenInMemory() : PreferencesStore::Open(file);
    for (const PreferencesStoreEntry& entry : PreferencesStoreProfile())
        Store(*store, entry);
    // A later write replaces the type as well as the value.
    store->SetInt("Complexity", 2);
    store->SetString("Complexity", "Hard");
    if (GetParam() == Life::AfterRestart) {
        // The old store has to close before the file is opened again. Assigning directly would
        // open the second one while the first was still alive.
        store.reset();
        store = PreferencesStore::Open(file);
    }

    for (const PreferencesStoreEntry& entry : PreferencesStoreProfile())
        ExpectHolds(*store, entry);
    ExpectHolds(*store, {"Complexity", std::string("Hard")});
    // "hArd" matches three stored keys except for case, so a lookup that ignored case would find
    // one of them.
    for (const char* absent : {"hArd", "fearwardcount", "Missing", ""}) {
        EXPECT_FALSE(store->HasKey(absent)) << absent;
        EXPECT_EQ(store->GetInt(absent), 0);
        EXPECT_EQ(store->GetFloat(absent), 0.f);
        EXPECT_EQ(store->GetString(absent), "");
    }
    EXPECT_EQ(store->IsPersistent(), GetParam() != Life::InMemory);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Preferences, PreferencesStoreValues,
                         ::testing::Values(Life::InMemory, Life::OnDisk, Life::AfterRestart),
                         [](const auto& info) { return Name(info.param); });

TEST(PreferencesStore, deletedKeysStayDeletedAfterRestart) {
    TempDir dir;
    fs::path file = dir.Path() / "prefs.db";
    LogCapture log;
    auto store = PreferencesStore::Open(file);
    store->SetString("ChapterOne", "Done");
    store->SetString("ChapterTwo", "Done");
    store->SetInt("FearWardCount", 4);
    store->DeleteKey("ChapterOne");
    // Deleting a key that does not exist must pass without an error, which the count at the end
    // confirms.
    store->DeleteKey("NeverWritten");
    EXPECT_FALSE(store->HasKey("ChapterOne"));
    EXPECT_EQ(store->GetString("ChapterOne"), "");

    store.reset();
    store = PreferencesStore::Open(file);
    EXPECT_FALSE(store->HasKey("ChapterOne"));
    EXPECT_EQ(store->GetString("ChapterTwo"), "Done");
    EXPECT_EQ(store->GetInt("FearWardCount"), 4);

    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("ChapterTwo"));
    store.reset();
    store = PreferencesStore::Open(file);
    EXPECT_FALSE(store->HasKey("ChapterTwo"));
    EXPECT_FALSE(store->HasKey("FearWardCount"));
    // The emptied store must still accept writes without being opened again.
    store->SetInt("FearWardCount", 1);
    EXPECT_EQ(store->GetInt("FearWardCount"), 1);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST(PreferencesStore, writerKilledMidLoopLeavesEveryWriteItReportedCommitted) {
    TempDir dir;
    fs::path file = dir.Path() / "prefs.db";
    // The child reports each finished write through this pipe, so the parent knows which values
    // must be in the file.
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Each process closes the end it does not use. If the parent kept the write end, its last
        // read loop would never see the end of the pipe.
        close(pipeEnds[0]);
        auto store = PreferencesStore::Open(file);
        for (int i = 0; i < 10'000'000; ++i) {
            // The report must follow the write. Sent earlier, it would promise a value that the
            // kill could still prevent.
            store->SetInt("write" + std::to_string(i), i);
            if (write(pipeEnds[1], &i, sizeof i) != sizeof i) _exit(2);
        }
        // Leaves without running the destructors or test code the child copied from its parent.
        // Reaching this point fails the test, because the parent accepts nothing but death by
        // SIGKILL.
        _exit(3);
    }
    close(pipeEnds[1]);

    std::vector<int> reported;
    int value = 0;
    while (reported.size() < 300 && read(pipeEnds[0], &value, sizeof value) == sizeof value)
        reported.push_back(value);
    // SIGKILL cannot be caught, so the child gets no chance to close its store or finish a write.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Reports still in the pipe were committed before the kill as well.
    while (read(pipeEnds[0], &value, sizeof value) == sizeof value)
        reported.push_back(value);
    close(pipeEnds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer did not die by the kill";
    ASSERT_GE(reported.size(), 300u);

    LogCapture log;
    auto store = PreferencesStore::Open(file);
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    int lost = 0;
    // The default of -1 is never a written value, so a missing key counts as lost just like a
    // wrong one.
    for (int i : reported)
        if (store->GetInt("write" + std::to_string(i), -1) != i) ++lost;
    EXPECT_EQ(lost, 0) << "of " << reported.size() << " reported writes";
    // The child may have stored one more value and died before reporting it, but not two. If the
    // last report is 341, "write342" may exist, while "write343" would have needed a report of 342
    // first.
    EXPECT_FALSE(store->HasKey("write" + std::to_string(reported.back() + 2)));
}

// One way to spoil the file. The name becomes part of the test's name, so it may hold just
// letters, digits and underscores.
struct Damage {
    const char* name;
    void (*apply)(const fs::path& file);
};
void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

// Fills two blocks of 4096 bytes with a fixed pattern starting 7, 138, 18, so every run sees the
// same bytes. An SQLite file begins with readable text, which this does not match.
void FillWithGarbage(const fs::path& file) {
    std::string garbage(8192, '\0');
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<char>((i * 131 + 7) % 251);
    WriteBytes(file, garbage);
}

// A real store whose header is fine but whose pages are not: only the integrity check sees it.
void ScribbleOverPages(const fs::path& file) {
    {
        // The inner scope closes the store before its bytes are read, so no open connection is
        // left to write to the file afterwards.
        auto store = PreferencesStore::Open(file);
        for (int i = 0; i < 400; ++i)
            store->SetString("key" + std::to_string(i), std::string(200, 'x'));
    }
    std::string bytes = ReadBytes(file);
    // 400 values of 200 characters come to 80,000 bytes, well above the 32,768 asked for here. The
    // blocks overwritten below therefore lie inside the file.
    ASSERT_GT(bytes.size(), 8u * 4096u);
    // Overwrites bytes 8,192 to 24,575 and leaves the first two blocks, with the header, as they
    // were.
    for (size_t at = 2 * 4096; at < 6 * 4096; ++at)
        bytes[at] = static_cast<char>(0xA5);
    WriteBytes(file, bytes);
}

class PreferencesStoreDamagedFile : public ::testing::TestWithParam<Damage> {};

TEST_P(PreferencesStoreDamagedFile, isMovedAsideWithAnErrorAndAFreshStoreWorks) {
    TempDir dir;
    fs::path file = dir.Path() / "prefs.db";
    GetParam().apply(file);
    // A failed ASSERT inside the damage function returns from that function alone, so the test has
    // to stop itself here.
    if (HasFatalFailure()) return;
    // Taken before the store opens, to prove later that the file was moved aside unchanged.
    std::string damaged = ReadBytes(file);

    LogCapture log;
    auto store = PreferencesStore::Open(file);
    ASSERT_TRUE(store->IsPersistent());
    // The scribbled file did hold "key1" once, so its absence shows that the store started empty
    // and did not salvage rows.
    EXPECT_FALSE(store->HasKey("key1"));

    std::vector<fs::path> aside;
    // The moved file may have a "-wal" companion under the same prefix, which must not count as a
    // second copy.
    for (const auto& item : fs::directory_iterator(dir.Path()))
        if (item.path().filename().string().starts_with("prefs.db.corrupt-") &&
            !item.path().string().ends_with("-wal"))
            aside.push_back(item.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), damaged);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    bool namesBoth = false;
    // The closing quote is part of the search because the new path begins with the old one.
    // Without it, "prefs.db.corrupt-..." alone would pass for a mention of "prefs.db". Both names
    // must stand in the same error line.
    for (const auto& line : log.Lines())
        namesBoth |= line.level == LogLevel::Error &&
                     line.message.find(file.string() + "\"") != std::string::npos &&
                     line.message.find(aside[0].string()) != std::string::npos;
    EXPECT_TRUE(namesBoth) << "no error line names both the file and where it went";

    store->SetInt("FearWardCount", 5);
    store.reset();
    log.Clear();
    store = PreferencesStore::Open(file);
    EXPECT_EQ(store->GetInt("FearWardCount"), 5);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Preferences, PreferencesStoreDamagedFile,
                         ::testing::Values(Damage{"Garbage", FillWithGarbage},
                                           Damage{"ScribbledPages", ScribbleOverPages}),
                         [](const auto& info) { return std::string(info.param.name); });

// Lowering the file size limit makes the kernel refuse the write, for root as for anyone: the
// closest thing to a full disk a test can make.
class FileSizeLimit {
public:
    // The limit holds for the whole process, including files written by other code, so an object
    // of this class should live no longer than the writes it is meant to stop.
    FileSizeLimit() {
        getrlimit(RLIMIT_FSIZE, &_saved);
        // The default action of SIGXFSZ ends the process. With the signal ignored, the write fails
        // with an error code that the store can handle.
        _oldHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit none = _saved;
        // Just the soft limit drops. The hard limit stays, because a process without privileges
        // could not raise it again in the destructor.
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &_saved);
        signal(SIGXFSZ, _oldHandler);
    }
    // A copy would restore the limit and the handler a second time, possibly while another object
    // still needs them lowered.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit _saved{};
    void (*_oldHandler)(int) = nullptr;
};

TEST(PreferencesStore, writeTheDiskRefusesIsLoggedWithKeyAndFileAndHeldInMemory) {
    TempDir dir;
    fs::path file = dir.Path() / "prefs.db";
    auto store = PreferencesStore::Open(file);
    store->SetInt("FearWardCount", 1);
    store->SetString("ChapterOne", "Done");

    LogCapture log;
    {
        FileSizeLimit full;
        // An overwrite, a new key and a delete are refused one after the other, and each gives an
        // error of its own. This differs from a store opened read-only, where three refused
        // changes share one error.
        store->SetInt("FearWardCount", 2);
        store->SetFloat("WatchTutorial", 1.f);
        store->DeleteKey("ChapterOne");
    }
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains("\"FearWardCount\" in \"" + file.string() + "\""));
    EXPECT_TRUE(log.Contains("\"WatchTutorial\" in \"" + file.string() + "\""));
    EXPECT_TRUE(log.Contains("\"ChapterOne\" in \"" + file.string() + "\""));
    EXPECT_EQ(store->GetInt("FearWardCount"), 2);
    EXPECT_EQ(store->GetFloat("WatchTutorial"), 1.f);
    EXPECT_FALSE(store->HasKey("ChapterOne"));

    // Once the disk takes writes again the store does too.
    log.Clear();
    // The same open store is used, so it must recover without a restart. The reopened file then
    // has to show 3, not the 1 written before the limit or the 2 held in memory.
    store->SetInt("FearWardCount", 3);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    store.reset();
    store = PreferencesStore::Open(file);
    EXPECT_EQ(store->GetInt("FearWardCount"), 3);
}

// One way to make the path unusable. Unlike the damaged files, these obstacles are not moved
// aside; the store falls back to memory.
struct Blocked {
    const char* name;
    // Returns the store file to open, or "" when this user cannot be blocked that way.
    fs::path (*prepare)(const fs::path& dir);
};
void PrintTo(const Blocked& blocked, std::ostream* out) {
    *out << blocked.name;
}

// The parent of the store's path is an ordinary file, so no folder can be created there and no
// file opened below it.
fs::path FolderIsAFile(const fs::path& dir) {
    WriteBytes(dir / "Maulgrim", "not a folder");
    return dir / "Maulgrim" / "prefs.db";
}

fs::path FileIsAFolder(const fs::path& dir) {
    // The inner folder keeps the one at the store's path from being empty.
    fs::create_directories(dir / "prefs.db" / "inside");
    return dir / "prefs.db";
}

// Opening a pipe like this for reading waits until a writer appears, so a careless open would hang
// the test instead of failing it.
fs::path Fifo(const fs::path& dir) {
    return mgtest::MakeBadFile(mgtest::BadFile::Fifo, dir / "prefs.db") ? dir / "prefs.db" : fs::path();
}

// Reading this target never reaches an end, so a store that tried to load the file whole would not
// return.
fs::path LinkToDevZero(const fs::path& dir) {
    return mgtest::MakeBadFile(mgtest::BadFile::LinkToDevZero, dir / "prefs.db") ? dir / "prefs.db"
                                                                                 : fs::path();
}

class PreferencesStoreUnusableFolder : public ::testing::TestWithParam<Blocked> {};

TEST_P(PreferencesStoreUnusableFolder, givesAStoreInMemoryAfterOneError) {
    TempDir dir;
    fs::path file = GetParam().prepare(dir.Path());
    // An empty path means the obstacle could not be made, and the test fails here instead of
    // passing without one.
    ASSERT_FALSE(file.empty());

    LogCapture log;
    auto store = PreferencesStore::Open(file);
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(file.string()));
    store->SetInt("FearWardCount", 2);
    store->SetString("ContinueQuality", "Hard");
    EXPECT_EQ(store->GetInt("FearWardCount"), 2);
    EXPECT_EQ(store->GetString("ContinueQuality"), "Hard");
    // Still the single error from opening: later writes to the store in memory add none.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
}

INSTANTIATE_TEST_SUITE_P(Preferences, PreferencesStoreUnusableFolder,
                         ::testing::Values(Blocked{"FolderIsAFile", FolderIsAFile},
                                           Blocked{"FileIsAFolder", FileIsAFolder}, Blocked{"Fifo", Fifo},
                                           Blocked{"LinkToDevZero", LinkToDevZero}),
                         [](const auto& info) { return std::string(info.param.name); });

// A hundred gigabytes of nothing is no store: it goes aside (by a rename, never read whole).
TEST(PreferencesStore, aSparseFileInPlaceOfTheStoreIsMovedAsideAfterOneError) {
    TempDir dir;
    fs::path file = dir.Path() / "prefs.db";
    ASSERT_TRUE(mgtest::MakeBadFile(mgtest::BadFile::Sparse100GB, file));
    LogCapture log;
    auto store = PreferencesStore::Open(file);
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    // The new name is checked through the log alone, since comparing contents with ReadBytes would
    // pull the entire file into memory.
    EXPECT_TRUE(log.Contains(file.string() + ".corrupt-")) << ::testing::PrintToString(log.Messages());
    EXPECT_EQ(store->OpeningLog().size(), 1u);
}

// The store another version of the game left, closed cleanly.
void WriteProfile(const fs::path& file) {
    // The store closes when the function returns. ReadOnlyOpenProblems expects exactly these three
    // values, so both must be changed together.
    auto store = PreferencesStore::Open(file);
    store->SetInt("FearWardCount", 4);
    store->SetString("ChapterOne", "Done");
    store->SetFloat("MusicVolume", 12.5f);
}

// What a player must see when the store cannot be written at start; "" when all holds. Written
// without gtest's macros so a child process can run it too.
std::string ReadOnlyOpenProblems(const fs::path& file) {
    LogCapture log;
    auto store = PreferencesStore::Open(file);
    std::string problems;
    // Collects failures and carries on, so one run reports everything that is wrong.
    auto expect = [&](bool holds, const std::string& what) {
        if (!holds) problems += what + "; ";
    };
    expect(store->IsReadOnly(), "not opened read-only");
    expect(!store->IsPersistent(), "claims to persist");
    expect(store->GetInt("FearWardCount") == 4, "FearWardCount is lost");
    expect(store->GetString("ChapterOne") == "Done", "ChapterOne is lost");
    expect(store->GetFloat("MusicVolume") == 12.5f, "MusicVolume is lost");
    expect(log.CountLevel(LogLevel::Error) == 1,
           "opening gave " + std::to_string(log.CountLevel(LogLevel::Error)) + " errors");
    expect(log.Contains("\"" + file.string() + "\"") && log.Contains("read-only"),
           "the error does not name the file and read-only");
    expect(store->OpeningLog().size() == 1, "the opening log does not hold the error");
    // Drops the opening error, so that the next count covers just the refused writes.
    log.Clear();
    // Three refused changes must give one error in total, and it names the key of the first. All
    // three must still be visible through the getters.
    store->SetInt("FearWardCount", 5);
    store->SetString("ChapterTwo", "Done");
    store->DeleteKey("ChapterOne");
    expect(log.CountLevel(LogLevel::Error) == 1,
           "three refused writes gave " + std::to_string(log.CountLevel(LogLevel::Error)) + " errors");
    expect(log.Contains("\"FearWardCount\""), "the write error does not name the key");
    expect(store->GetInt("FearWardCount") == 5 && store->GetString("ChapterTwo") == "Done" &&
               !store->HasKey("ChapterOne"),
           "changes do not hold for the run");
    return problems;
}

TEST(PreferencesStore, aDiskFullAtStartStillReadsTheProfileAndWritesReportOneError) {
    TempDir dir;
    fs::path file = dir.Path() / "prefs.db";
    WriteProfile(file);
    {
        // The limit is in force before the store opens, unlike in the earlier test, where an open
        // store met it later.
        FileSizeLimit full;
        EXPECT_EQ(ReadOnlyOpenProblems(file), "");
    }
    // Nothing was lost or damaged: with room again the store opens for writing as before.
    LogCapture log;
    auto store = PreferencesStore::Open(file);
    EXPECT_TRUE(store->IsPersistent());
    // The value is 4 and not the 5 set during the read-only run, so changes held in memory did not
    // reach the file.
    EXPECT_EQ(store->GetInt("FearWardCount"), 4);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

// Root writes through permissions, so a real read-only file system is made: a bind mount of the
// folder, remounted read-only, in a mount namespace of a child (its own user namespace when not
// root). Nothing of it reaches the rest of the machine.
bool MountReadOnly(const fs::path& folder) {
    // Root first tries a mount namespace alone. Any other user, or a root that is refused, needs a
    // user namespace as well, which gives the right to mount inside it.
    if (geteuid() != 0 || unshare(CLONE_NEWNS) != 0) {
        // Read before unshare, because inside the new namespace the ids appear unmapped until the
        // maps below are written.
        uid_t uid = geteuid();
        gid_t gid = getegid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        // The kernel refuses gid_map from an unprivileged process until setgroups is denied, so
        // this comes first. Each temporary stream is closed at the end of its statement, which
        // puts the writes in order. For user 1000 the uid map reads "0 1000 1": id 0 inside stands
        // for 1000 outside, for a range of one id.
        std::ofstream("/proc/self/setgroups") << "deny";
        std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
        std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    }
    // Makes all mounts private first, so that those made below do not spread to the parent's
    // namespace.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    // Binding the folder onto itself turns it into a mount of its own, which can be made read-only
    // separately.
    if (mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) return false;
    struct statvfs info {};
    if (statvfs(folder.c_str(), &info) != 0) return false;
    // A remount in a user namespace must keep the flags the outer mount locked.
    unsigned long flags = MS_REMOUNT | MS_BIND | MS_RDONLY;
    // For a folder on a mount with nosuid and nodev, both flags must be repeated here, or the
    // kernel refuses the remount.
    if (info.f_flag & ST_NOSUID) flags |= MS_NOSUID;
    if (info.f_flag & ST_NODEV) flags |= MS_NODEV;
    if (info.f_flag & ST_NOEXEC) flags |= MS_NOEXEC;
    if (info.f_flag & ST_NOATIME) flags |= MS_NOATIME;
    if (info.f_flag & ST_NODIRATIME) flags |= MS_NODIRATIME;
    if (info.f_flag & ST_RELATIME) flags |= MS_RELATIME;
    // MS_BIND together with MS_REMOUNT changes this mount point alone, not the file system beneath
    // it.
    return mount(nullptr, folder.c_str(), nullptr, flags, nullptr) == 0;
}

TEST(PreferencesStore, aReadOnlyFolderStillReadsTheProfileAndWritesReportOneError) {
    TempDir dir;
    fs::path folder = dir.Path() / "data";
    fs::create_directory(folder);
    fs::path file = folder / "prefs.db";
    // The store is written and closed before the fork, because an SQLite connection must not be
    // carried into a child process.
    WriteProfile(file);

    int report[2];
    ASSERT_EQ(pipe(report), 0);
    // The namespaces are entered in a child, so they vanish with it and the parent keeps its
    // normal view. The child also has a single thread, which the kernel requires for entering a
    // new user namespace.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(report[0]);
        std::string problems;
        // The probe file confirms that the mount refuses writes; without it, a mount with no
        // effect would look like a fault in the store.
        if (!MountReadOnly(folder))
            problems = "SKIP";
        else if (std::ofstream(folder / "probe"))
            problems = "the mount is not read-only";
        else
            problems = ReadOnlyOpenProblems(file);
        // When all holds, the text is empty and the write returns 0, which is not an error. The
        // parent then reads an empty string.
        if (write(report[1], problems.data(), problems.size()) < 0) _exit(2);
        _exit(0);
    }
    close(report[1]);
    std::string problems;
    char buffer[4096];
    // Reads until the child closes its end, and does so before waiting for it, so a long report
    // cannot fill the pipe and block both processes.
    for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;)
        problems.append(buffer, static_cast<size_t>(n));
    close(report[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    if (problems == "SKIP")
        GTEST_SKIP() << "this machine gives no mount namespace; the disk-full case covers the path";
    EXPECT_EQ(problems, "");
    // Also rules out a journal or a moved copy left beside the file.
    EXPECT_EQ(PreferencesStoreNames(folder), std::vector<std::string>{"prefs.db"})
        << "a read-only run leaves the folder as it was";
}

// Another program's table of the same name: nothing could ever be saved into it.
TEST(PreferencesStore, aTableOfAnotherLayoutIsMovedAsideAndAFreshStorePersists) {
    TempDir dir;
    fs::path file = dir.Path() / "prefs.db";
    // Both are sound databases with a table of the right name, so just the columns can give them
    // away. The first has no type column, and the second calls its key column by another name.
    for (const char* schema :
         {"CREATE TABLE preferences(key TEXT, value TEXT); INSERT INTO preferences VALUES('a', 'b');",
          "CREATE TABLE preferences(name TEXT PRIMARY KEY, type TEXT, value);"}) {
        SCOPED_TRACE(schema);
        // Clears out the file moved aside in the previous round, which would otherwise make the
        // count of such files two.
        for (const auto& item : fs::directory_iterator(dir.Path()))
            fs::remove(item.path());
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, schema, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        std::string foreign = ReadBytes(file);

        LogCapture log;
        auto store = PreferencesStore::Open(file);
        EXPECT_TRUE(store->IsPersistent());
        EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains("another program")) << ::testing::PrintToString(log.Messages());
        // The fresh store is open beside it, with its journal.
        std::vector<std::string> aside;
        // The prefix differs from the one for damaged files, so the two cases can be told apart in
        // the folder.
        for (const std::string& name : PreferencesStoreNames(dir.Path()))
            if (name.starts_with("prefs.db.foreign-")) aside.push_back(name);
        ASSERT_EQ(aside.size(), 1u) << ::testing::PrintToString(PreferencesStoreNames(dir.Path()));
        EXPECT_EQ(ReadBytes(dir.Path() / aside[0]), foreign);

        store->SetInt("FearWardCount", 6);
        store.reset();
        log.Clear();
        store = PreferencesStore::Open(file);
        EXPECT_EQ(store->GetInt("FearWardCount"), 6);
        EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    }
}

// A second copy of the game holding the write lock must cost a frame little, not a second.
TEST(PreferencesStore, aWriteWhileAnotherProcessHoldsTheLockFailsWithAnErrorAndHoldsInMemory) {
    TempDir dir;
    fs::path file = dir.Path() / "prefs.db";
    auto store = PreferencesStore::Open(file);
    store->SetInt("FearWardCount", 1);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // Takes the write lock at once, without changing anything. SQLite locks apply between
    // connections, so a second one in this process blocks the store just as another process would.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    LogCapture log;
    store->SetInt("FearWardCount", 2);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("\"FearWardCount\" in \"" + file.string() + "\""))
        << ::testing::PrintToString(log.Messages());
    EXPECT_EQ(store->GetInt("FearWardCount"), 2);
    // Ending the transaction frees the lock, and the next write through the same open store must
    // succeed without an error.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    log.Clear();
    store->SetInt("FearWardCount", 3);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    store.reset();
    EXPECT_EQ(PreferencesStore::Open(file)->GetInt("FearWardCount"), 3);
}

}  // namespace
