/*
 * Exercises the file layer against real temporary folders: atomic writes, capped and tail reads,
 * appends, removal, the sweep of leftover temporaries, and the choice of data and content folders.
 * Failing calls are checked for an error text that holds the quoted path, in places with the
 * system's reason too. FilesNames lists a folder so that tests can show no temporary stayed
 * behind. Environment changes variables of the whole process and restores them on destruction,
 * which keeps the path tests from affecting each other.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Files/Files.h"
#include "Support/BadFile.h"
#include "Support/TempDir.h"

namespace fs = std::filesystem;
using mg::Files;

namespace {

using mgtest::TempDir;

// Sets or clears environment variables for one test and puts the old values back.
class Environment {
public:
    void Set(const char* name, const std::optional<std::string>& value) {
        // Only the first Set of a name records the old value; a second one would otherwise save
        // the test's own value and restore that.
        if (!_saved.count(name)) {
            const char* old = getenv(name);
            // nullopt records that the variable was not set, so the destructor unsets it rather
            // than leaving an empty string. The text is copied because a later setenv may
            // invalidate the pointer from getenv.
            _saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~Environment() {
        for (const auto& [name, value] : _saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> _saved;
};

std::vector<std::string> FilesNames(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(dir))
        names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Files, writeFileAtomicThenReadFileGivesBackTheSameBytes) {
    TempDir dir;
    fs::path file = dir.Path() / "Krampus.dat";
    // Ordered so that a long file is replaced by an empty one and then grows again. The binary
    // string needs an explicit length because its leading zero byte would end it at once; 13
    // counts the literal's closing zero too.
    const std::string contents[] = {
        std::string(100'000, 'a'),
        "",
        std::string("\0\x01\xff binary\n\r", 13),
        "short",
    };
    // Each write replaces the previous one whole, longer or shorter, and leaves no temporary behind.
    for (const std::string& bytes : contents) {
        // A successful write must leave the caller's error text alone.
        std::string error = "untouched";
        ASSERT_TRUE(Files::WriteFileAtomic(file, bytes, &error)) << error;
        EXPECT_EQ(error, "untouched");
        std::optional<std::string> read = Files::ReadFile(file, &error);
        ASSERT_TRUE(read.has_value()) << error;
        EXPECT_EQ(*read, bytes);
        EXPECT_EQ(FilesNames(dir.Path()), std::vector<std::string>{"Krampus.dat"});
    }
}

TEST(Files, writeFileAtomicThatCannotFinishKeepsTheOldTargetAndNamesIt) {
    TempDir dir;
    struct Case {
        const char* name;
        fs::path target;
        const char* reason;
    };
    // Main.dat is made a folder with a child, so the second case has something in the target's
    // place that must survive.
    fs::create_directories(dir.Path() / "GameData" / "Main.dat" / "keep");
    const Case cases[] = {
        {"missing folder", dir.Path() / "Nowhere" / "Main.dat", "No such file or directory"},
        {"folder in the way", dir.Path() / "GameData" / "Main.dat", "Is a directory"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Files::WriteFileAtomic(c.target, "new", &error)) << c.name;
        EXPECT_NE(error.find("\"" + c.target.string() + "\""), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
    // No temporary may remain beside the target after the failure.
    EXPECT_EQ(FilesNames(dir.Path() / "GameData"), std::vector<std::string>{"Main.dat"});
    EXPECT_TRUE(fs::is_directory(dir.Path() / "GameData" / "Main.dat" / "keep"));
    EXPECT_FALSE(Files::WriteFileAtomic(dir.Path() / "Nowhere" / "x", "new"));
}

TEST(Files, readFileOfAnUnreadablePathNamesItAndTheReason) {
    TempDir dir;
    struct Case {
        fs::path path;
        const char* reason;
    };
    const Case cases[] = {
        {dir.Path() / "Missing.dat", "No such file or directory"},
        {dir.Path(), "Is a directory"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(Files::ReadFile(c.path, &error), std::nullopt) << c.path;
        EXPECT_NE(error.find("\"" + c.path.string() + "\""), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    EXPECT_EQ(Files::ReadFile(dir.Path() / "Missing.dat"), std::nullopt);
}

TEST(Files, readsRefuseWhatIsNoRegularFileOrTooLargeWithoutWaitingOrAllocating) {
    TempDir dir;
    for (mgtest::BadFile kind : mgtest::AllBadFiles()) {
        SCOPED_TRACE(mgtest::Name(kind));
        fs::path file = dir.Path() / ("bad-" + mgtest::Name(kind));
        ASSERT_TRUE(mgtest::MakeBadFile(kind, file));
        std::string error;
        EXPECT_EQ(Files::ReadFile(file, &error), std::nullopt);
        EXPECT_NE(error.find("\"" + file.string() + "\""), std::string::npos) << error;
        error.clear();
        std::uintmax_t size = 0;
        // The tail needs only the last 64 bytes, so the huge sparse file can be read this way
        // though ReadFile refuses it.
        auto tail = Files::ReadFileTail(file, 64, &size, &error);
        if (kind == mgtest::BadFile::Sparse100GB) {
            // Only the size is wrong; the tail of it is there to be read.
            ASSERT_TRUE(tail) << error;
            EXPECT_EQ(*tail, std::string(64, '\0'));
            EXPECT_EQ(size, std::uintmax_t(100) << 30);
        } else {
            EXPECT_EQ(tail, std::nullopt);
            EXPECT_NE(error.find("\"" + file.string() + "\""), std::string::npos) << error;
        }
        error.clear();
        // Appending comes after the size check because it makes the sparse file five bytes longer;
        // the other kinds must refuse it.
        EXPECT_EQ(Files::AppendFile(file, "line\n", &error), kind == mgtest::BadFile::Sparse100GB) << error;
    }

    struct Cap {
        std::size_t size, cap;
        bool read;
    };
    // The cap is inclusive: 18 bytes under a cap of 18 are read, 19 are refused. An empty file
    // under a cap of 0 still gives an empty result, not a failure.
    for (Cap c : {Cap{18, 18, true}, Cap{19, 18, false}, Cap{0, 0, true}, Cap{100'000, 65'536, false}}) {
        fs::path file = dir.Path() / "capped";
        ASSERT_TRUE(Files::WriteFileAtomic(file, std::string(c.size, 'x')));
        std::string error;
        auto bytes = Files::ReadFile(file, &error, c.cap);
        EXPECT_EQ(bytes.has_value(), c.read) << c.size << " of " << c.cap << ": " << error;
        if (!c.read) {
            EXPECT_NE(error.find(std::to_string(c.size) + " bytes, more than the " + std::to_string(c.cap)),
                      std::string::npos)
                << error;
        }
    }
}

TEST(Files, readFileTailGivesTheLastBytesAndTheWholeSize) {
    TempDir dir;
    fs::path file = dir.Path() / "analytics.log";
    ASSERT_TRUE(Files::AppendFile(file, "first\n"));
    ASSERT_TRUE(Files::AppendFile(file, "second\n"));
    struct Case {
        std::size_t max;
        std::string tail;
    };
    // The file holds 6 + 7 = 13 bytes. A limit of 7 gives just the second line, 100 gives
    // everything and 0 gives an empty tail, yet the full size is reported each time.
    for (const Case& c : {Case{7, "second\n"}, Case{100, "first\nsecond\n"}, Case{0, ""}}) {
        std::uintmax_t size = 0;
        EXPECT_EQ(Files::ReadFileTail(file, c.max, &size), c.tail) << c.max;
        EXPECT_EQ(size, 13u);
    }
}

// A child that has exited and been reaped: its process id runs no longer.
pid_t DeadProcess() {
    pid_t child = fork();
    // _exit skips the exit handlers and stream buffers copied from the parent, so the child does
    // not repeat the test program's output.
    if (child == 0) _exit(0);
    // Without the wait the child would stay a zombie and its id would still count as existing.
    waitpid(child, nullptr, 0);
    return child;
}

TEST(Files, sweepRemovesOnlyTemporariesOfWritersThatAreGone) {
    TempDir dir;
    const std::string dead = std::to_string(DeadProcess());
    const std::string self = std::to_string(getpid());
    const std::string parent = std::to_string(getppid());
    // A temporary's name is a dot, the target's name, .tmp-, the writer's process id, a dash and a
    // number; these two match and their writer is gone.
    const std::vector<std::string> stale = {".Main.dat.tmp-" + dead + "-0",
                                            ".analytics.log.tmp-" + dead + "-17"};
    const std::vector<std::string> kept = {
        "Main.dat",
        ".Main.dat.tmp-" + self + "-3",    // this process is still writing it
        ".Main.dat.tmp-" + parent + "-0",  // so may another live one
        ".Main.dat.tmp-" + dead + "-",     // not a name we make
        ".Main.dat.tmp-" + dead + "-1x",
        "Main.dat.tmp-" + dead + "-0",
        ".Main.dat.tmp--1-0",
    };
    for (const auto& name : stale)
        ASSERT_TRUE(Files::WriteFileAtomic(dir.Path() / name, "half"));
    for (const auto& name : kept)
        ASSERT_TRUE(Files::WriteFileAtomic(dir.Path() / name, "keep"));
    fs::create_directory(dir.Path() / (".Krampus.dat.tmp-" + dead + "-5"));

    EXPECT_EQ(Files::SweepStaleTemporaries(dir.Path()), 2);
    std::vector<std::string> expected = kept;
    expected.push_back(".Krampus.dat.tmp-" + dead + "-5");  // folders are not ours to remove
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FilesNames(dir.Path()), expected);
    EXPECT_EQ(Files::SweepStaleTemporaries(dir.Path() / "missing"), 0);
}

TEST(Files, ensureDirectoryAndRemoveFileReachTheirStateOrSayWhyNot) {
    TempDir dir;
    fs::path nested = dir.Path() / "GameData" / "a" / "b";
    std::string error;
    EXPECT_TRUE(Files::EnsureDirectory(nested, &error)) << error;
    EXPECT_TRUE(Files::EnsureDirectory(nested, &error)) << error;
    EXPECT_TRUE(fs::is_directory(nested));

    fs::path file = dir.Path() / "GameData" / "Main.dat";
    ASSERT_TRUE(Files::WriteFileAtomic(file, "x"));
    EXPECT_TRUE(Files::Exists(file));
    // Main.dat is a regular file, so nothing can be created below it.
    EXPECT_FALSE(Files::EnsureDirectory(file / "sub", &error));
    EXPECT_NE(error.find("\"" + (file / "sub").string() + "\""), std::string::npos) << error;

    EXPECT_TRUE(Files::RemoveFile(file, &error)) << error;
    EXPECT_FALSE(Files::Exists(file));
    EXPECT_TRUE(Files::RemoveFile(file, &error)) << "an absent file is already removed: " << error;
    // The folder is empty, which a plain remove would delete; RemoveFile has to refuse it all the
    // same.
    EXPECT_FALSE(Files::RemoveFile(nested, &error));
    EXPECT_NE(error.find("\"" + nested.string() + "\""), std::string::npos) << error;
    EXPECT_TRUE(fs::is_directory(nested));
}

TEST(Files, persistentDataPathFollowsTheEnvironmentAndIsCreated) {
    TempDir dir;
    struct Case {
        std::optional<std::string> data, xdg, home;
        fs::path expected;
    };
    const std::string root = dir.Path().string();
    // The first variable is taken as it stands; the XDG and home paths get subfolders appended.
    // Empty values count as unset, and a relative XDG path is passed over in favour of home. The
    // last row uses home2 so that its folder cannot already exist from the row before.
    const Case cases[] = {
        {root + "/data", root + "/xdg", root + "/home", dir.Path() / "data"},
        {std::nullopt, root + "/xdg", root + "/home", dir.Path() / "xdg" / "maulgrim"},
        {"", "", root + "/home", dir.Path() / "home" / ".local" / "share" / "maulgrim"},
        {std::nullopt, "relative/xdg", root + "/home2",
         dir.Path() / "home2" / ".local" / "share" / "maulgrim"},
    };
    for (const Case& c : cases) {
        // Made anew for each row, so the old values are back before the next one.
        Environment env;
        env.Set("MAULGRIM_DATA_DIR", c.data);
        env.Set("XDG_DATA_HOME", c.xdg);
        env.Set("HOME", c.home);
        // This call creates the folder that the next check looks for.
        EXPECT_EQ(Files::PersistentDataPath(), c.expected);
        EXPECT_TRUE(fs::is_directory(c.expected)) << c.expected;
    }
}

TEST(Files, contentPathPrefersTheEnvironmentThenTheFallback) {
    TempDir dir;
    Environment env;
    // The fallback is static and outlives the test, so it is cleared again both before the skip
    // below and at the end.
    Files::SetContentFallback(dir.Path() / "source-content");
    env.Set("MAULGRIM_CONTENT_DIR", (dir.Path() / "content").string());
    // The folder was not created here: the environment's path is returned without having to exist.
    EXPECT_EQ(Files::ContentPath(), dir.Path() / "content");

    env.Set("MAULGRIM_CONTENT_DIR", std::nullopt);
    // Content beside the running binary could be picked before the fallback, so the last check is
    // made only without it.
    fs::path exeDir = fs::read_symlink("/proc/self/exe").parent_path();
    bool shipped = fs::is_directory(exeDir / ".." / "share" / "maulgrim" / "content") ||
                   fs::is_directory(exeDir / "content");
    Files::SetContentFallback({});
    if (shipped) GTEST_SKIP() << "a content folder sits beside the test binary";
    Files::SetContentFallback(dir.Path() / "source-content");
    EXPECT_EQ(Files::ContentPath(), dir.Path() / "source-content");
    Files::SetContentFallback({});
}

}  // namespace
