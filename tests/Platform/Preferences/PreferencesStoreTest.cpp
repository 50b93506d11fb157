#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include "Platform/Core/Log.h"
#include "Platform/Preferences/PreferencesStore.h"
#include "Support/TempDir.h"

namespace fs = std::filesystem;
using mg::LogCapture;
using mg::LogLevel;
using mg::PreferencesStore;

namespace {

using mgtest::TempDir;

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

using Value = std::variant<int, float, std::string>;

struct Entry {
    std::string key;
    Value value;
};

// Keys differing only in case must stay apart, also on disk after a restart.
const std::vector<Entry>& Profile() {
    static const std::vector<Entry> entries = {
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

void Store(PreferencesStore& store, const Entry& entry) {
    if (auto i = std::get_if<int>(&entry.value)) store.SetInt(entry.key, *i);
    if (auto f = std::get_if<float>(&entry.value)) store.SetFloat(entry.key, *f);
    if (auto s = std::get_if<std::string>(&entry.value)) store.SetString(entry.key, *s);
}

// Each read gives the value when the type matches and the caller's default otherwise.
void ExpectHolds(const PreferencesStore& store, const Entry& entry) {
    SCOPED_TRACE("key " + entry.key);
    EXPECT_TRUE(store.HasKey(entry.key));
    auto i = std::get_if<int>(&entry.value);
    auto f = std::get_if<float>(&entry.value);
    auto s = std::get_if<std::string>(&entry.value);
    EXPECT_EQ(store.GetInt(entry.key), i ? *i : 0);
    EXPECT_EQ(store.GetInt(entry.key, -7), i ? *i : -7);
    EXPECT_EQ(store.GetFloat(entry.key), f ? *f : 0.f);
    EXPECT_EQ(store.GetFloat(entry.key, -7.5f), f ? *f : -7.5f);
    EXPECT_EQ(store.GetString(entry.key), s ? *s : "");
    EXPECT_EQ(store.GetString(entry.key, "none"), s ? *s : "none");
}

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
    for (const Entry& entry : Profile())
        Store(*store, entry);
    // A later write replaces the type as well as the value.
    store->SetInt("Complexity", 2);
    store->SetString("Complexity", "Hard");
    if (GetParam() == Life::AfterRestart) {
        store.reset();
        store = PreferencesStore::Open(file);
    }

    for (const Entry& entry : Profile())
        ExpectHolds(*store, entry);
    ExpectHolds(*store, {"Complexity", std::string("Hard")});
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
    store->SetInt("FearWardCount", 1);
    EXPECT_EQ(store->GetInt("FearWardCount"), 1);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST(PreferencesStore, writerKilledMidLoopLeavesEveryWriteItReportedCommitted) {
    TempDir dir;
    fs::path file = dir.Path() / "prefs.db";
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeEnds[0]);
        auto store = PreferencesStore::Open(file);
        for (int i = 0; i < 10'000'000; ++i) {
            store->SetInt("write" + std::to_string(i), i);
            if (write(pipeEnds[1], &i, sizeof i) != sizeof i) _exit(2);
        }
        _exit(3);
    }
    close(pipeEnds[1]);

    std::vector<int> reported;
    int value = 0;
    while (reported.size() < 300 && read(pipeEnds[0], &value, sizeof value) == sizeof value)
        reported.push_back(value);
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
    for (int i : reported)
        if (store->GetInt("write" + std::to_string(i), -1) != i) ++lost;
    EXPECT_EQ(lost, 0) << "of " << reported.size() << " reported writes";
    EXPECT_FALSE(store->HasKey("write" + std::to_string(reported.back() + 2)));
}

struct Damage {
    const char* name;
    void (*apply)(const fs::path& file);
};
void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

void FillWithGarbage(const fs::path& file) {
    std::string garbage(8192, '\0');
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<char>((i * 131 + 7) % 251);
    WriteBytes(file, garbage);
}

// A real store whose header is fine but whose pages are not: only the integrity check sees it.
void ScribbleOverPages(const fs::path& file) {
    {
        auto store = PreferencesStore::Open(file);
        for (int i = 0; i < 400; ++i)
            store->SetString("key" + std::to_string(i), std::string(200, 'x'));
    }
    std::string bytes = ReadBytes(file);
    ASSERT_GT(bytes.size(), 8u * 4096u);
    for (size_t at = 2 * 4096; at < 6 * 4096; ++at)
        bytes[at] = static_cast<char>(0xA5);
    WriteBytes(file, bytes);
}

class PreferencesStoreDamagedFile : public ::testing::TestWithParam<Damage> {};

TEST_P(PreferencesStoreDamagedFile, isMovedAsideWithAnErrorAndAFreshStoreWorks) {
    TempDir dir;
    fs::path file = dir.Path() / "prefs.db";
    GetParam().apply(file);
    if (HasFatalFailure()) return;
    std::string damaged = ReadBytes(file);

    LogCapture log;
    auto store = PreferencesStore::Open(file);
    ASSERT_TRUE(store->IsPersistent());
    EXPECT_FALSE(store->HasKey("key1"));

    std::vector<fs::path> aside;
    for (const auto& item : fs::directory_iterator(dir.Path()))
        if (item.path().filename().string().starts_with("prefs.db.corrupt-") &&
            !item.path().string().ends_with("-wal"))
            aside.push_back(item.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), damaged);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    bool namesBoth = false;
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
    FileSizeLimit() {
        getrlimit(RLIMIT_FSIZE, &_saved);
        _oldHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit none = _saved;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &_saved);
        signal(SIGXFSZ, _oldHandler);
    }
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
    store->SetInt("FearWardCount", 3);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    store.reset();
    store = PreferencesStore::Open(file);
    EXPECT_EQ(store->GetInt("FearWardCount"), 3);
}

struct Blocked {
    const char* name;
    // Returns the store file to open, or "" when this user cannot be blocked that way.
    fs::path (*prepare)(const fs::path& dir);
};
void PrintTo(const Blocked& blocked, std::ostream* out) {
    *out << blocked.name;
}

fs::path FolderIsAFile(const fs::path& dir) {
    WriteBytes(dir / "Maulgrim", "not a folder");
    return dir / "Maulgrim" / "prefs.db";
}

fs::path FileIsAFolder(const fs::path& dir) {
    fs::create_directories(dir / "prefs.db" / "inside");
    return dir / "prefs.db";
}

fs::path ReadOnlyFolder(const fs::path& dir) {
    fs::path folder = dir / "locked";
    fs::create_directory(folder);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    // Root walks through folder permissions; then this way of blocking does not exist for us.
    if (std::ofstream(folder / "probe")) {
        fs::permissions(folder, fs::perms::owner_all);
        return {};
    }
    return folder / "prefs.db";
}

class PreferencesStoreUnusableFolder : public ::testing::TestWithParam<Blocked> {};

TEST_P(PreferencesStoreUnusableFolder, givesAStoreInMemoryAfterOneError) {
    TempDir dir;
    fs::path file = GetParam().prepare(dir.Path());
    if (file.empty()) GTEST_SKIP() << "folder permissions do not bind this user";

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
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
}

INSTANTIATE_TEST_SUITE_P(Preferences, PreferencesStoreUnusableFolder,
                         ::testing::Values(Blocked{"FolderIsAFile", FolderIsAFile},
                                           Blocked{"FileIsAFolder", FileIsAFolder},
                                           Blocked{"ReadOnlyFolder", ReadOnlyFolder}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
