#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "Platform/Core/Log.h"
#include "Platform/Preferences/PreferencesStore.h"
#include "Storage/BinarySave.h"
#include "Storage/StorageController.h"

namespace fs = std::filesystem;

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(MAULGRIM_SANITIZE)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

/// A data folder of its own for the test's processes.
struct DataFolder {
    std::string previous = getenv("MAULGRIM_DATA_DIR") ? getenv("MAULGRIM_DATA_DIR") : "";
    fs::path path;

    DataFolder() {
        std::string pattern = (fs::temp_directory_path() / "maulgrim-kill-XXXXXX").string();
        path = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::temp_directory_path() / "maulgrim-kill";
        setenv("MAULGRIM_DATA_DIR", path.c_str(), 1);
    }
    ~DataFolder() {
        setenv("MAULGRIM_DATA_DIR", previous.c_str(), 1);
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// What the writer stores in its step `i`: every value differs from the one of step i + 1.
struct Saved {
    int counter = 0;
    std::string text;
    std::optional<ItemInfo> record;

    static Saved Of(int i) {
        return {i, "step " + std::to_string(i) + std::string(static_cast<size_t>(i % 7) * 50, '.'),
                ItemInfo(ItemId::Scrooge, i % 2 == 1, (i / 2) % 2 == 1)};
    }
    static Saved Read(const fs::path& data) {
        auto store = mg::PreferencesStore::Open(data / "preferences.db");
        return {store->GetInt("Counter", -1), store->GetString("Text", "<absent>"),
                BinarySave::GetSave(data / "GameData" / "Scrooge.dat")};
    }
    bool operator==(const Saved&) const = default;
};

std::string Describe(const std::optional<ItemInfo>& record) {
    if (!record) return "no record";
    return std::string(record->AvailableToUse() ? "available" : "locked") + (record->IsUse() ? "+used" : "");
}

std::vector<std::string> Temporaries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(folder))
        if (item.path().filename().string().find(".tmp-") != std::string::npos)
            names.push_back(item.path().filename().string());
    return names;
}

[[noreturn]] void Writer(const fs::path& data, int from, int report) {
    auto store = mg::PreferencesStore::Open(data / "preferences.db");
    StorageController items;
    items.Init();
    for (int i = from;; ++i) {
        Saved next = Saved::Of(i);
        store->SetInt("Counter", next.counter);
        store->SetString("Text", next.text);
        items.SaveToFile("Scrooge", *next.record);
        if (write(report, &i, sizeof i) != sizeof i) _exit(2);
    }
}

}  // namespace

// A player's phone kills the game at any moment: every value must then be the one before the
// write in flight or the one after it, and reopening the folder leaves no half-written temporary.
TEST(SavesUnderKill, everyValueIsTheOldOrTheNewOneAndNoStaleTemporaryStays) {
    DataFolder data;
    mg::LogCapture quiet;  // the writer's own lines would only repeat what the checks say
    Saved known = Saved::Of(0);
    {
        auto store = mg::PreferencesStore::Open(data.path / "preferences.db");
        store->SetInt("Counter", known.counter);
        store->SetString("Text", known.text);
        StorageController items;
        items.Init();
        items.SaveToFile("Scrooge", *known.record);
    }

    using Clock = std::chrono::steady_clock;
    Clock::duration stepTime = std::chrono::milliseconds(5);
    std::mt19937 random(20261224);
    // A sanitized build forks and syncs several times slower; fewer kills keep it to seconds.
    const int kills = kSanitized ? 15 : 60;
    int swept = 0;
    for (int round = 0; round < kills; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round));
        const int from = known.counter + 1;
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(report[0]);
            Writer(data.path, from, report[1]);
        }
        close(report[1]);
        // Let it finish a few steps, then kill it at a random moment of the next one. A step is
        // a few disk flushes, so its length is what the machine makes of it: it is measured, and
        // only to spread the kills over every part of a step.
        int last = from - 1;
        const int steps = 1 + static_cast<int>(random() % 3);
        Clock::time_point first{};
        for (int step = 0; step < steps; ++step) {
            ASSERT_EQ(read(report[0], &last, sizeof last), static_cast<ssize_t>(sizeof last));
            if (step == 0) first = Clock::now();
        }
        if (steps > 1) stepTime = (Clock::now() - first) / (steps - 1);
        const Clock::time_point killAt =
            Clock::now() + std::chrono::duration_cast<Clock::duration>(
                               stepTime * std::uniform_real_distribution<double>(0.0, 1.0)(random));
        while (Clock::now() < killAt) {
        }
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Steps reported before the kill landed are committed as well.
        for (int more; read(report[0], &more, sizeof more) == sizeof more;)
            last = more;
        close(report[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer did not die by the kill";

        const Saved old = last < from ? known : Saved::Of(last);
        const Saved next = Saved::Of(last + 1);
        Saved now = Saved::Read(data.path);
        EXPECT_TRUE(now.counter == old.counter || now.counter == next.counter)
            << now.counter << " after " << last;
        EXPECT_TRUE(now.text == old.text || now.text == next.text) << now.text << " after " << last;
        EXPECT_TRUE(now.record == old.record || now.record == next.record)
            << Describe(now.record) << " after " << last;

        const fs::path items = data.path / "GameData";
        std::size_t left = Temporaries(items).size();
        StorageController reopened;
        reopened.Init();
        EXPECT_EQ(Temporaries(items), std::vector<std::string>{}) << "the folder was opened again";
        swept += static_cast<int>(left);
        if (HasFailure()) break;
        known = now;
    }
    RecordProperty("temporaries_swept", swept);
}
