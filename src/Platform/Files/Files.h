#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace mg {

/// Where the game keeps its data and finds its content, and file operations that report why they
/// failed. Nothing here throws; an error text names the path and the system's reason.
class Files {
public:
    /// `$MAULGRIM_DATA_DIR`, else `$XDG_DATA_HOME/maulgrim`, else `$HOME/.local/share/maulgrim`.
    /// Created when missing; a failure to create it is logged and the path is still returned.
    static std::filesystem::path PersistentDataPath();

    /// `$MAULGRIM_CONTENT_DIR`, else `<exe dir>/../share/maulgrim/content` or `<exe dir>/content`
    /// when present, else the fallback set by the application.
    static std::filesystem::path ContentPath();
    /// The content folder of a build that runs from its source tree.
    static void SetContentFallback(std::filesystem::path path);

    /// Replaces `path` with `bytes` so that it holds either the old or the new contents, never a
    /// mix, also across a crash: temporary file in the same folder, flush, rename, flush the folder.
    static bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                                std::string* error = nullptr);
    /// What a read takes at most unless the caller knows better; content files are far smaller.
    static constexpr std::size_t kDefaultReadLimit = std::size_t(256) << 20;

    /// The whole file, or nullopt with the reason in `error`. Only a regular file of at most
    /// `maxBytes` bytes is read: a FIFO, a device, a folder or a larger file is refused without
    /// waiting or allocating for it.
    static std::optional<std::string> ReadFile(const std::filesystem::path& path,
                                               std::string* error = nullptr,
                                               std::size_t maxBytes = kDefaultReadLimit);
    /// The last `maxBytes` bytes of a regular file (all of it when shorter), with its whole size in
    /// `size`; the rest of the file is never read. Refuses what ReadFile refuses, except the size.
    static std::optional<std::string> ReadFileTail(const std::filesystem::path& path, std::size_t maxBytes,
                                                   std::uintmax_t* size, std::string* error = nullptr);
    /// Appends `bytes` to a regular file, creating it when missing; refuses anything else at `path`
    /// without waiting on it (a FIFO without a reader would block the caller forever).
    static bool AppendFile(const std::filesystem::path& path, std::string_view bytes,
                           std::string* error = nullptr);
    /// Removes the temporaries WriteFileAtomic left in `folder` when their writer was killed before
    /// the rename: those whose process id no longer runs. Returns how many went.
    static int SweepStaleTemporaries(const std::filesystem::path& folder);
    /// Creates the folder and its parents; true when it exists afterwards.
    static bool EnsureDirectory(const std::filesystem::path& path, std::string* error = nullptr);
    /// Removes a file (not a folder); a file that is already absent counts as removed.
    static bool RemoveFile(const std::filesystem::path& path, std::string* error = nullptr);
    /// True when something exists at `path`.
    static bool Exists(const std::filesystem::path& path);

private:
    static std::filesystem::path& ContentFallback();
};

}  // namespace mg
