/*
 * Creates a unique temporary directory before the tests, publishes it through MAULGRIM_DATA_DIR
 * and removes it afterwards.
 */
#include "TestEnvironment.h"

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace mgtest {
namespace {
std::string g_dataDir;
}

void TestEnvironment::SetUp() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "maulgrim-tests-XXXXXX").string();
    // mkdtemp fills in the name in place; if it fails, g_dataDir stays empty and TearDown removes
    // nothing.
    if (char* dir = mkdtemp(tmpl.data())) {
        g_dataDir = dir;
        setenv("MAULGRIM_DATA_DIR", dir, 1);
    }
}

void TestEnvironment::TearDown() {
    if (!g_dataDir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(g_dataDir, ec);
    }
}

}  // namespace mgtest
