/*
 * Locates the data and content folders and does file work with POSIX calls, turning failures into
 * text with the path and the system's reason. Reads and appends go through OpenRegular, which
 * judges the file it has opened; WriteFileAtomic fills a temporary and renames it over the target.
 * WriterOf parses the names WriteFileAtomic builds, and SweepStaleTemporaries relies on it to find
 * leftovers, so the name format must change in both places together.
 */
#include "Platform/Files/Files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <signal.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <mutex>
#include <system_error>

#include "Platform/Core/Log.h"

namespace mg {
namespace fs = std::filesystem;

namespace {

std::string Quoted(const fs::path& path) {
    return "\"" + path.string() + "\"";
}

std::string Reason(int code) {
    return std::system_category().message(code);
}

// Returns false in every case, so a caller can store the reason and leave in one statement. A null
// `error` drops the text.
bool Fail(std::string* error, std::string text) {
    if (error != nullptr) *error = std::move(text);
    return false;
}

std::optional<std::string> Environment(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to nothing counts as unset, so the caller moves on to its next source.
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

fs::path HomeFolder() {
    if (auto home = Environment("HOME")) return *home;
    // Services and some launchers start us without HOME; the password database still knows it.
    std::string buffer(16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    // The call returns 0 with a null `found` when the user has no entry, so both are checked.
    // `pw_dir` points into `buffer`; the returned path copies it before the buffer goes away.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr)
        return found->pw_dir;
    return fs::current_path();
}

// Sole owner of a descriptor; a negative one means nothing is owned. Copying is deleted because
// two owners would close the same number twice, and by then it may belong to another file.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : _fd(fd) {}
    ~FileDescriptor() {
        if (_fd >= 0) ::close(_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return _fd; }
    /// Closing can report a write that failed late (NFS, quota); so it is checked, not left to the
    /// destructor.
    int Close() {
        int result = ::close(_fd);
        // Forgotten even when closing failed: Linux has released the number by then, and a second
        // close could hit a file another thread just opened.
        _fd = -1;
        return result;
    }

private:
    int _fd;
};

// On false, errno still holds the reason, so callers must read it before any other system call.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // May take fewer bytes than offered: of 10 bytes it may write 4, and the next turn offers
        // the remaining 6.
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

const char* KindOf(mode_t mode) {
    // Null for a folder lets OpenRegular fall back to the system's own wording for EISDIR.
    if (S_ISDIR(mode)) return nullptr;
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// Opened without blocking, so a FIFO is refused instead of waiting for a writer that never comes.
int OpenRegular(const fs::path& path, int flags, const std::string& what, struct stat* info,
                std::string* error) {
    // O_CLOEXEC keeps the descriptor out of programs this process starts. The mode matters only
    // when `flags` contains O_CREAT.
    int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        // Saved first, because the stat below may overwrite errno.
        int code = errno;
        // A FIFO without a reader refuses a writer with "no such device"; say what it is instead.
        if (code == ENXIO && ::stat(path.c_str(), info) == 0 && !S_ISREG(info->st_mode) &&
            KindOf(info->st_mode))
            Fail(error, what + ": it is " + KindOf(info->st_mode) + ", not a regular file");
        else
            Fail(error, what + ": " + Reason(code));
        return -1;
    }
    // Asks about the open descriptor rather than the path, so the answer holds for this very file
    // even if the path is replaced meanwhile.
    if (::fstat(fd, info) != 0) {
        Fail(error, what + ": " + Reason(errno));
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(info->st_mode)) {
        const char* kind = KindOf(info->st_mode);
        Fail(error,
             what + ": " + (kind ? std::string("it is ") + kind + ", not a regular file" : Reason(EISDIR)));
        ::close(fd);
        return -1;
    }
    return fd;
}

std::string Bytes(std::uintmax_t count) {
    return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

// The temporaries WriteFileAtomic names ".<target>.tmp-<pid>-<n>"; 0 for any other name.
pid_t WriterOf(const std::string& name) {
    // ".save.json.tmp-4711-3" gives 4711. Anything that departs from the pattern gives 0, which
    // keeps the sweep away from files of other origin.
    if (name.size() < 2 || name[0] != '.') return 0;
    // The last tag counts, as the target's own name may contain ".tmp-". A tag at position 0
    // leaves no target name and is refused.
    std::size_t tag = name.rfind(".tmp-");
    if (tag == std::string::npos || tag == 0) return 0;
    const char* pidStart = name.data() + tag + 5;
    const char* end = name.data() + name.size();
    long pid = 0;
    auto [afterPid, pidError] = std::from_chars(pidStart, end, pid);
    if (pidError != std::errc() || afterPid == pidStart || afterPid == end || *afterPid != '-') return 0;
    unsigned long counter = 0;
    auto [afterCounter, counterError] = std::from_chars(afterPid + 1, end, counter);
    // The counter must have digits and end the name, so ".a.tmp-12-3.bak" is not taken for a
    // temporary.
    if (counterError != std::errc() || afterCounter == afterPid + 1 || afterCounter != end) return 0;
    // The number parser accepts a minus sign, so "-5" can get this far. It must not reach kill(),
    // where zero and negative ids address process groups.
    return pid > 0 ? static_cast<pid_t>(pid) : 0;
}

// The loader may ask for content from its worker while the application sets the fallback.
std::mutex& FallbackMutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

// Hands out a reference to shared state, so callers hold FallbackMutex for as long as they use it.
fs::path& Files::ContentFallback() {
    static fs::path fallback;
    return fallback;
}

fs::path Files::PersistentDataPath() {
    fs::path folder;
    if (auto data = Environment("MAULGRIM_DATA_DIR")) {
        // Taken as given, even when relative, while a relative XDG_DATA_HOME is passed over in
        // favour of the home folder.
        folder = *data;
    } else if (auto xdg = Environment("XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute()) {
        folder = fs::path(*xdg) / "maulgrim";
    } else {
        folder = HomeFolder() / ".local" / "share" / "maulgrim";
    }
    std::string error;
    if (!EnsureDirectory(folder, &error)) Log::Error("Files: the data folder is not usable: " + error);
    return folder;
}

fs::path Files::ContentPath() {
    if (auto content = Environment("MAULGRIM_CONTENT_DIR")) return *content;
    std::error_code ec;
    // The link names the running program whatever the working directory is. When it cannot be
    // read, both candidates are skipped and the fallback decides.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // An installed game sits in bin/ beside share/; an unpacked one keeps content next to itself.
        for (fs::path candidate :
             {exe.parent_path() / ".." / "share" / "maulgrim" / "content", exe.parent_path() / "content"}) {
            // Normalizing turns "/opt/game/bin/../share/maulgrim/content" into
            // "/opt/game/share/maulgrim/content".
            if (fs::is_directory(candidate, ec)) return candidate.lexically_normal();
        }
    }
    // Held until the return value has been copied, so SetContentFallback cannot change the path
    // halfway through.
    std::lock_guard lock(FallbackMutex());
    if (ContentFallback().empty())
        Log::Error("Files: no content folder found; set MAULGRIM_CONTENT_DIR or install the content beside " +
                   Quoted(exe));
    return ContentFallback();
}

void Files::SetContentFallback(fs::path path) {
    std::lock_guard lock(FallbackMutex());
    ContentFallback() = std::move(path);
}

bool Files::WriteFileAtomic(const fs::path& path, std::string_view bytes, std::string* error) {
    const std::string what = "cannot write " + Quoted(path);
    if (!path.has_filename()) return Fail(error, what + ": not a file name");
    // A bare name such as "save.json" has no parent; "." gives the folder flush below something to
    // open.
    fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");

    // Hidden and unique, so a crash leaves at worst a stray temporary and never a torn target.
    static std::atomic<unsigned> counter{0};
    // In the target's folder because rename cannot cross file systems. The process id separates
    // programs, the counter separates calls and threads within one.
    fs::path temp = folder / ("." + path.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                              std::to_string(counter++));
    // O_EXCL fails on a name that already exists instead of writing into someone else's file or
    // through a link.
    FileDescriptor file(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (file.Get() < 0) return Fail(error, what + ": cannot create " + Quoted(temp) + ": " + Reason(errno));

    // `code` is passed by value, so errno is captured before the close and unlink here can change
    // it. After a failed Close the descriptor is already -1 and is not closed again.
    auto abandon = [&](const std::string& step, int code) {
        if (file.Get() >= 0) file.Close();
        ::unlink(temp.c_str());
        return Fail(error, what + ": " + step + ": " + Reason(code));
    };
    if (!WriteAll(file.Get(), bytes)) return abandon("writing failed", errno);
    // Must precede the rename; otherwise a crash could leave the target's name on a file whose
    // bytes never reached the disk.
    if (::fsync(file.Get()) != 0) return abandon("flushing failed", errno);
    if (file.Close() != 0) return abandon("closing failed", errno);
    if (::rename(temp.c_str(), path.c_str()) != 0) return abandon("replacing it failed", errno);

    // The rename itself lives in the folder; without this a power cut can bring the old file back.
    FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // From here on the target already holds the new bytes, so false means they may not survive a
    // power cut, not that the old file remains.
    if (directory.Get() < 0)
        return Fail(error, what + ": written, but opening its folder failed: " + Reason(errno));
    // Some file systems cannot flush a folder and answer EINVAL or ENOTSUP; that counts as
    // success.
    if (::fsync(directory.Get()) != 0 && errno != EINVAL && errno != ENOTSUP)
        return Fail(error, what + ": written, but flushing its folder failed: " + Reason(errno));
    return true;
}

std::optional<std::string> Files::ReadFile(const fs::path& path, std::string* error, std::size_t maxBytes) {
    const std::string what = "cannot read " + Quoted(path);
    struct stat info {};
    FileDescriptor file(OpenRegular(path, O_RDONLY, what, &info, error));
    if (file.Get() < 0) return std::nullopt;
    auto tooLarge = [&](const std::string& how) {
        Fail(error, what + ": " + how + ", more than the " + Bytes(maxBytes) + " it may hold");
        return std::nullopt;
    };
    // A sparse file can claim terabytes; the size is checked before anything is allocated.
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes)
        return tooLarge("it holds " + Bytes(info.st_size));
    std::string bytes;
    bytes.reserve(static_cast<size_t>(info.st_size));
    char buffer[65536];
    // Reads to the end of the file rather than to the reported size, so files that report 0, as
    // many under /proc do, still come back whole.
    for (;;) {
        ssize_t got = ::read(file.Get(), buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            Fail(error, what + ": " + Reason(errno));
            return std::nullopt;
        }
        // It may grow while it is read.
        if (bytes.size() + static_cast<size_t>(got) > maxBytes) return tooLarge("it grew while it was read");
        bytes.append(buffer, static_cast<size_t>(got));
    }
    return bytes;
}

std::optional<std::string> Files::ReadFileTail(const fs::path& path, std::size_t maxBytes,
                                               std::uintmax_t* size, std::string* error) {
    const std::string what = "cannot read " + Quoted(path);
    struct stat info {};
    FileDescriptor file(OpenRegular(path, O_RDONLY, what, &info, error));
    if (file.Get() < 0) return std::nullopt;
    auto whole = static_cast<std::uintmax_t>(info.st_size);
    if (size != nullptr) *size = whole;
    // With 10 bytes and a limit of 4, reading starts at 6; with 3 bytes it starts at 0 and takes
    // them all.
    off_t at = whole > maxBytes ? static_cast<off_t>(whole - maxBytes) : 0;
    std::string bytes(static_cast<size_t>(whole - static_cast<std::uintmax_t>(at)), '\0');
    size_t filled = 0;
    while (filled < bytes.size()) {
        // The range was fixed by the size taken above, so bytes appended meanwhile stay out and
        // the tail matches `*size`.
        ssize_t got = ::pread(file.Get(), bytes.data() + filled, bytes.size() - filled,
                              at + static_cast<off_t>(filled));
        if (got == 0) break;  // cut while it was read
        if (got < 0) {
            if (errno == EINTR) continue;
            Fail(error, what + ": " + Reason(errno));
            return std::nullopt;
        }
        filled += static_cast<size_t>(got);
    }
    // Cuts the zero padding left when the file shrank during the read.
    bytes.resize(filled);
    return bytes;
}

bool Files::AppendFile(const fs::path& path, std::string_view bytes, std::string* error) {
    const std::string what = "cannot append to " + Quoted(path);
    struct stat info {};
    // With O_APPEND each write goes to the current end, so several writers do not overwrite one
    // another. A failure midway leaves the bytes already appended.
    FileDescriptor file(OpenRegular(path, O_WRONLY | O_APPEND | O_CREAT, what, &info, error));
    if (file.Get() < 0) return false;
    if (!WriteAll(file.Get(), bytes)) return Fail(error, what + ": " + Reason(errno));
    if (file.Close() != 0) return Fail(error, what + ": " + Reason(errno));
    return true;
}

int Files::SweepStaleTemporaries(const fs::path& folder) {
    int removed = 0;
    std::error_code ec;
    // The error-code forms keep iteration from throwing; a missing folder or a failing step ends
    // the loop with the count so far.
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        pid_t writer = WriterOf(it->path().filename().string());
        // Files of this process are skipped, as another thread may be between creating and
        // renaming one.
        if (writer == 0 || writer == ::getpid()) continue;
        // EPERM means the process lives under another user; only a missing one is dead.
        if (::kill(writer, 0) == 0 || errno != ESRCH) continue;
        struct stat info {};
        // lstat judges a link itself, not its target, so links with a matching name stay.
        if (::lstat(it->path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        std::string error;
        if (RemoveFile(it->path(), &error))
            ++removed;
        else
            Log::Warning("Files: a stale temporary stays: " + error);
    }
    return removed;
}

bool Files::EnsureDirectory(const fs::path& path, std::string* error) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return true;
    fs::create_directories(path, ec);
    if (ec) return Fail(error, "cannot create the folder " + Quoted(path) + ": " + ec.message());
    // Checked again so that true rests on a folder really being there, not merely on the call
    // reporting no error.
    if (!fs::is_directory(path, ec))
        return Fail(error, "cannot create the folder " + Quoted(path) + ": not a folder");
    return true;
}

bool Files::RemoveFile(const fs::path& path, std::string* error) {
    // unlink does not follow a link at `path`: the link goes and its target stays.
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    return Fail(error, "cannot remove " + Quoted(path) + ": " + Reason(errno));
}

bool Files::Exists(const fs::path& path) {
    std::error_code ec;
    // A path that cannot be examined, for instance behind a folder without search permission,
    // reads as absent.
    return fs::exists(path, ec);
}

}  // namespace mg
