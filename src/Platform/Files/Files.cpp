#include "Platform/Files/Files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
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

bool Fail(std::string* error, std::string text) {
    if (error != nullptr) *error = std::move(text);
    return false;
}

std::optional<std::string> Environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

fs::path HomeFolder() {
    if (auto home = Environment("HOME")) return *home;
    // Services and some launchers start us without HOME; the password database still knows it.
    std::string buffer(16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr)
        return found->pw_dir;
    return fs::current_path();
}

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
        _fd = -1;
        return result;
    }

private:
    int _fd;
};

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// The loader may ask for content from its worker while the application sets the fallback.
std::mutex& FallbackMutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

fs::path& Files::ContentFallback() {
    static fs::path fallback;
    return fallback;
}

fs::path Files::PersistentDataPath() {
    fs::path folder;
    if (auto data = Environment("MAULGRIM_DATA_DIR")) {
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
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // An installed game sits in bin/ beside share/; an unpacked one keeps content next to itself.
        for (fs::path candidate :
             {exe.parent_path() / ".." / "share" / "maulgrim" / "content", exe.parent_path() / "content"}) {
            if (fs::is_directory(candidate, ec)) return candidate.lexically_normal();
        }
    }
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
    fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");

    // Hidden and unique, so a crash leaves at worst a stray temporary and never a torn target.
    static std::atomic<unsigned> counter{0};
    fs::path temp = folder / ("." + path.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                              std::to_string(counter++));
    FileDescriptor file(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (file.Get() < 0) return Fail(error, what + ": cannot create " + Quoted(temp) + ": " + Reason(errno));

    auto abandon = [&](const std::string& step, int code) {
        if (file.Get() >= 0) file.Close();
        ::unlink(temp.c_str());
        return Fail(error, what + ": " + step + ": " + Reason(code));
    };
    if (!WriteAll(file.Get(), bytes)) return abandon("writing failed", errno);
    if (::fsync(file.Get()) != 0) return abandon("flushing failed", errno);
    if (file.Close() != 0) return abandon("closing failed", errno);
    if (::rename(temp.c_str(), path.c_str()) != 0) return abandon("replacing it failed", errno);

    // The rename itself lives in the folder; without this a power cut can bring the old file back.
    FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.Get() < 0)
        return Fail(error, what + ": written, but opening its folder failed: " + Reason(errno));
    if (::fsync(directory.Get()) != 0 && errno != EINVAL && errno != ENOTSUP)
        return Fail(error, what + ": written, but flushing its folder failed: " + Reason(errno));
    return true;
}

std::optional<std::string> Files::ReadFile(const fs::path& path, std::string* error) {
    const std::string what = "cannot read " + Quoted(path);
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0) {
        Fail(error, what + ": " + Reason(errno));
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) == 0 && S_ISDIR(info.st_mode)) {
        Fail(error, what + ": " + Reason(EISDIR));
        return std::nullopt;
    }
    std::string bytes;
    if (info.st_size > 0) bytes.reserve(static_cast<size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(file.Get(), buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            Fail(error, what + ": " + Reason(errno));
            return std::nullopt;
        }
        bytes.append(buffer, static_cast<size_t>(got));
    }
    return bytes;
}

bool Files::EnsureDirectory(const fs::path& path, std::string* error) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return true;
    fs::create_directories(path, ec);
    if (ec) return Fail(error, "cannot create the folder " + Quoted(path) + ": " + ec.message());
    if (!fs::is_directory(path, ec))
        return Fail(error, "cannot create the folder " + Quoted(path) + ": not a folder");
    return true;
}

bool Files::RemoveFile(const fs::path& path, std::string* error) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    return Fail(error, "cannot remove " + Quoted(path) + ": " + Reason(errno));
}

bool Files::Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

}  // namespace mg
