/*
 * Makes a uniquely named folder for a test, writes files into it and deletes the whole tree on
 * destruction.
 */
#include "Support/TempDir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

namespace fs = std::filesystem;

namespace mgtest {

TempDir::TempDir(const std::string& prefix) {
    // mkdtemp replaces the six X characters in place, so the pattern must be a writable string and
    // afterwards holds the real path.
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) != nullptr)
        _path = pattern;
    else
        ADD_FAILURE() << "cannot make a temp folder from " << pattern;
}

TempDir::~TempDir() {
    // Empty when creation failed, so there is nothing to remove.
    if (_path.empty()) return;
    // A test may leave a folder locked; unlock them all so nothing stays behind.
    std::error_code ec;
    // A folder is unlocked when visited, before the iterator steps into it. Errors go to ec, as a
    // destructor must not throw.
    for (auto it = fs::recursive_directory_iterator(_path, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_directory(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(_path, ec);
}

std::string TempDir::Write(const std::string& name, const std::string& bytes) const {
    fs::path file = _path / name;
    // Replaces an existing file; a subfolder in the name must already exist.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) ADD_FAILURE() << "cannot write " << file;
    return file.string();
}

}  // namespace mgtest
