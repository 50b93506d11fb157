#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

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
    /// renamed to "<file>.corrupt-<timestamp>" and a fresh store begins; a folder that cannot be used
    /// gives a store that lives in memory for this run. Both are logged as errors.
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
    /// False when writes stay in memory only (OpenInMemory, or the file could not be opened).
    bool IsPersistent() const { return _db != nullptr; }

private:
    using Value = std::variant<int, float, std::string>;

    struct DatabaseCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    enum class AttachResult { Ok, Corrupt, Failed };

    AttachResult Attach(const std::filesystem::path& file, std::string* why);
    bool LoadValues(std::string* why);
    void Put(std::string_view key, Value value);
    bool Run(sqlite3_stmt* statement, std::string* why);
    std::string Describe(std::string_view key) const;

    std::map<std::string, Value, std::less<>> _values;
    std::filesystem::path _file;
    // Statements are declared after the database so they are finalized before it closes.
    Database _db;
    Statement _upsert;
    Statement _delete;
    Statement _deleteAll;
};

}  // namespace mg
