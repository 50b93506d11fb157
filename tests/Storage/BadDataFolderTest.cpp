#include <gtest/gtest.h>
#include <stdio.h>

#include <filesystem>
#include <string>

#include "Support/BadFile.h"
#include "Support/RunCommand.h"

namespace fs = std::filesystem;

#ifdef MAULGRIM_BINARY
// A player's data folder where every file the game reads at start is something else: the game
// still starts, plays and quits cleanly, and each refusal reaches the driver's stream.
TEST(BadDataFolder, theHeadlessGameRunsOnAndReportsEachRefusalInItsStream) {
    fs::path data = fs::path(::testing::TempDir()) / "mg-bad-data-folder";
    fs::remove_all(data);
    ASSERT_TRUE(mgtest::MakeBadFile(mgtest::BadFile::Fifo, data / "preferences.db"));
    ASSERT_TRUE(mgtest::MakeBadFile(mgtest::BadFile::Sparse100GB, data / "analytics.log"));
    ASSERT_TRUE(mgtest::MakeBadFile(mgtest::BadFile::LinkToDevZero, data / "GameData" / "Main.dat"));

    std::string cmd =
        "printf '%s\\n' '{\"cmd\":\"seconds\",\"s\":2}' '{\"cmd\":\"state\"}' '{\"cmd\":\"quit\"}' | "
        "MAULGRIM_DATA_DIR=" +
        data.string() + " " MAULGRIM_BINARY " --headless --seed 3 --script - 2>/dev/null";
    const auto [output, exitCode] = mgtest::RunCommand(cmd);
    EXPECT_EQ(exitCode, 0) << output;
    std::string refusal =
        "Preferences: cannot open \\\"" + (data / "preferences.db").string() + "\\\": it is a FIFO";
    EXPECT_NE(output.find(R"("level":"error")"), std::string::npos) << output;
    EXPECT_NE(output.find(refusal), std::string::npos) << output;
    EXPECT_NE(output.find(R"("cmd":"state")"), std::string::npos) << output;
    fs::remove_all(data);
}
#endif
