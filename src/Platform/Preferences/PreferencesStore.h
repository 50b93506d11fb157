#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Platform/Core/Log.h"

struct sqlite3;
struct sqlite3_stmt;

namespace mg {

/// The player's profile: string keys to typed values (int, float or string) in one SQLite table.
/// Reads come from memory; every write is committed to disk before it returns, so a crash loses at
/// most the write in flight. Nothing here throws; every failure is logged and the run goes on.
/// Not for use from two threads at once.
class PreferencesStore {
    struct Token {
        explicit Token() = default;
    };

public:
    /// Opens the store in `file`, creating the file and its folder when missing. A damaged file is
    /// renamed to "<file>.corrupt-<timestamp>", one of another program (a preferences table of other
    /// columns) to "<file>.foreign-<timestamp>", and a fresh store begins. A file that can be read but
    /// not written (read-only folder, full disk) is opened read-only: its values are read and changes
    /// hold for this run. A folder or file that cannot be used at all (not a regular file, say) gives
    /// a store that lives in memory for this run. Each of these is logged as one error.
    static std::unique_ptr<PreferencesStore> Open(const std::filesystem::path& file);
    /// A store that never touches the disk.
    static std::unique_ptr<PreferencesStore> OpenInMemory();

    explicit PreferencesStore(Token);
    ~PreferencesStore();
    PreferencesStore(const PreferencesStore&) = delete;
    PreferencesStore& operator=(const PreferencesStore&) = delete;

    /// `defaultValue` when the key is absent or holds another type.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    /// `defaultValue` when the key is absent or holds another type.
    float GetFloat(std::string_view key, float defaultValue = 0.f) const;
    /// `defaultValue` when the key is absent or holds another type.
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

    /// Replaces the key's value and type. A write the disk refuses is logged and kept in memory.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    /// True for a key of any type.
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// The database file; empty for a store that lives in memory.
    const std::filesystem::path& File() const { return _file; }
    /// False when writes stay in memory only (OpenInMemory, read-only, or the file could not be opened).
    bool IsPersistent() const { return _db != nullptr && !_readOnly; }
    /// True when the values were read from the file but changes cannot be written back.
    bool IsReadOnly() const { return _db != nullptr && _readOnly; }
    /// What Open logged, so a log sink attached later (the script driver's) can still show it.
    const std::vector<LogLine>& OpeningLog() const { return _openingLog; }

    using Value = std::variant<int, float, std::string>;
    /// Every key with its value, in key order (a copy of the profile as it stands).
    std::vector<std::pair<std::string, Value>> Entries() const { return {_values.begin(), _values.end()}; }

private:
    struct DatabaseCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    enum class AttachResult { Ok, Corrupt, Foreign, Failed };
    /// ReadOnly still shares the journal's index with other readers; Immutable reads the main file
    /// alone, for when even the index cannot be made.
    enum class Access { ReadWrite, ReadOnly, Immutable };

    AttachResult Attach(const std::filesystem::path& file, Access access, std::string* why);
    void Detach();
    bool LoadValues(sqlite3_stmt* select, std::string* why);
    void Report(LogLevel level, const std::string& message);
    /// False when the change stays in memory (no file, or a read-only one: reported once).
    bool Writable(std::string_view key);
    void Put(std::string_view key, Value value);
    bool Run(sqlite3_stmt* statement, std::string* why);
    std::string Describe(std::string_view key) const;

    std::map<std::string, Value, std::less<>> _values;
    std::filesystem::path _file;
    std::vector<LogLine> _openingLog;
    bool _readOnly = false;
    bool _readOnlyWriteReported = false;
    // Statements are declared after the database so they are finalized before it closes.
    Database _db;
    Statement _upsert;
    Statement _delete;
    Statement _deleteAll;
};

}  // namespace mg
