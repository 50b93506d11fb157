/*
 * Creates the file system entries that tests put where a reader expects an ordinary file.
 * AllBadFiles and Name let a test loop over the kinds and label each one, and MakeBadFile builds
 * the chosen kind. A new kind needs an entry in the list and a case in both switches.
 */
#include "Support/BadFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mgtest {
namespace fs = std::filesystem;

const std::vector<BadFile>& AllBadFiles() {
    static const std::vector<BadFile> all = {BadFile::Fifo, BadFile::LinkToDevZero, BadFile::Sparse100GB,
                                             BadFile::Folder};
    return all;
}

std::string Name(BadFile kind) {
    switch (kind) {
        case BadFile::Fifo:
            return "Fifo";
        case BadFile::LinkToDevZero:
            return "LinkToDevZero";
        case BadFile::Sparse100GB:
            return "Sparse100GB";
        case BadFile::Folder:
            return "Folder";
    }
    return "";
}

bool MakeBadFile(BadFile kind, const fs::path& path) {
    std::error_code ec;
    // The path must be free first, since mkfifo and create_symlink fail on an existing entry.
    // Errors here are not checked; the creating call below reports the result.
    fs::remove_all(path, ec);
    fs::create_directories(path.parent_path(), ec);
    switch (kind) {
        case BadFile::Fifo:
            return ::mkfifo(path.c_str(), 0644) == 0;
        case BadFile::LinkToDevZero:
            fs::create_symlink("/dev/zero", path, ec);
            return !ec;
        case BadFile::Sparse100GB: {
            int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (fd < 0) return false;
            // 100 shifted by 30 is 107,374,182,400 bytes, too large for a 32-bit int, hence the
            // cast before the shift. ftruncate sets the length without writing data.
            bool made = ::ftruncate(fd, off_t(100) << 30) == 0;
            ::close(fd);
            return made;
        }
        case BadFile::Folder:
            // Creates the folder at path and a child in it, so it is not empty.
            return fs::create_directories(path / "inside", ec);
    }
    return false;
}

}  // namespace mgtest
