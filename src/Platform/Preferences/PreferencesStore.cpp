/*
 * Mirrors a SQLite table in a sorted map: reads are answered from the map, while a change goes to
 * the map first and then, when a writable database is attached, through a prepared statement to
 * the file. Open chooses the mode by calling Attach with falling demands: read-write, read-write
 * again once a damaged or foreign file is out of the way, read-only, immutable, and at last the
 * bare map. Attach checks the file, prepares the statements and fills the map through LoadValues.
 * When it fails it leaves the store detached and empty, so the next attempt, or the in-memory
 * mode, starts from nothing.
 */
#include "Platform/Preferences/PreferencesStore.h"

#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <ctime>
#include <system_error>

namespace mg {
namespace fs = std::filesystem;

namespace {

// These words are stored in the table's type column and compared on load, so changing one makes
// LoadValues skip the rows saved under the old word.
constexpr const char* kTypeInt = "int";
constexpr const char* kTypeFloat = "float";
constexpr const char* kTypeString = "string";

// Extended result codes keep the primary code in their low byte: 267 & 0xff is 11, SQLITE_CORRUPT,
// so the detailed variants count as corruption too.
bool IsCorruption(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string QuotedPath(const fs::path& path) {
    return "\"" + path.string() + "\"";
}

// The connection's own message is more exact than the generic text of the code, but a failed open
// may leave no connection to ask.
std::string ErrorText(sqlite3* db, int code) {
    return db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
}

// Counts whole seconds, so two calls within one second give the same text; MoveAside numbers such
// clashes.
std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

// Keeps the refused file (and its journal, so the pair still opens for a look) next to the new one.
bool MoveAside(const fs::path& file, const char* tag, fs::path* aside, std::string* why) {
    std::string base = file.string() + tag + UtcStamp();
    std::error_code ec;
    *aside = base;
    // The name must be free for the journal as well, or the renames below could replace an older
    // one. When base is taken, base-2 and base-3 are tried next.
    for (int n = 2; fs::exists(*aside, ec) || fs::exists(aside->string() + "-wal", ec); ++n)
        *aside = base + "-" + std::to_string(n);
    // The main file goes first: if this rename fails, nothing has moved yet and the old file is
    // still complete in its place.
    fs::rename(file, *aside, ec);
    if (ec) {
        *why = ec.message();
        return false;
    }
    // SQLite finds a journal by the database's name plus the suffix, so each one gets the new name
    // with the suffix at the end. One that stays behind only earns a warning, as the main file has
    // already moved.
    for (const char* suffix : {"-wal", "-journal"}) {
        fs::path side = file.string() + suffix;
        if (fs::exists(side, ec)) fs::rename(side, aside->string() + suffix, ec);
        if (ec) Log::Warning("Preferences: could not move " + QuotedPath(side) + " aside: " + ec.message());
    }
    // The shared-memory index is rebuilt from the journal; a stale one must not meet the fresh file.
    fs::remove(file.string() + "-shm", ec);
    return true;
}

// SQLite reads '?', '#' and '%' in a URI's path as syntax.
std::string UriOf(const fs::path& file, const char* query) {
    std::string uri = "file:";
    for (char c : file.string()) {
        // These characters become a percent sign and two hex digits: '?' is 0x3F, so it is written
        // as "%3f".
        if (c == '?' || c == '#' || c == '%') {
            static const char* hex = "0123456789abcdef";
            uri += '%';
            uri += hex[(static_cast<unsigned char>(c) >> 4) & 0xF];
            uri += hex[static_cast<unsigned char>(c) & 0xF];
        } else {
            uri += c;
        }
    }
    return uri + query;
}

// Opening may wait for a second copy of the game; a write during play must not stall a frame for long.
constexpr int kOpenWaitMs = 1000;
constexpr int kWriteWaitMs = 50;

}  // namespace

void PreferencesStore::DatabaseCloser::operator()(sqlite3* db) const {
    // sqlite3_close_v2 puts off the real close until the last statement is finalized, so a
    // statement that is still alive here is no error.
    sqlite3_close_v2(db);
}
void PreferencesStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

// Token is private and its constructor explicit, so outside code can name neither it nor {} in its
// place. The constructor can thus be public for std::make_unique while stores come from the two
// factories alone.
PreferencesStore::PreferencesStore(Token) {}
PreferencesStore::~PreferencesStore() = default;

// With no database attached, Writable answers false and the store works as a plain map.
std::unique_ptr<PreferencesStore> PreferencesStore::OpenInMemory() {
    return std::make_unique<PreferencesStore>(Token{});
}

// Serves Open alone. Warnings from MoveAside and LoadValues go straight to the log and do not show
// up in OpeningLog.
void PreferencesStore::Report(LogLevel level, const std::string& message) {
    Log::Write(level, message);
    _openingLog.push_back({level, message});
}

// Returns a store on every path, never null. A return before a successful Attach hands out the
// detached store, which is the in-memory mode.
std::unique_ptr<PreferencesStore> PreferencesStore::Open(const fs::path& file) {
    auto store = std::make_unique<PreferencesStore>(Token{});
    const std::string inMemory = "; preferences are kept in memory for this run only";

    std::error_code ec;
    fs::path folder = file.parent_path();
    // An empty parent path means a bare file name in the working directory, where there is no
    // folder to create.
    if (!folder.empty() && !fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec || !fs::is_directory(folder, ec)) {
            store->Report(LogLevel::Error, "Preferences: cannot create the folder " + QuotedPath(folder) +
                                               " for " + QuotedPath(file) + ": " +
                                               (ec ? ec.message() : "not a folder") + inMemory);
            return store;
        }
    }
    // SQLite would block forever on a FIFO and read a device without end.
    fs::file_status status = fs::status(file, ec);
    // A missing file passes, because Attach creates it. A symbolic link is followed and judged by
    // its target.
    if (!ec && fs::exists(status) && !fs::is_regular_file(status)) {
        const char* kind = fs::is_directory(status) ? "a folder"
                           : fs::is_fifo(status)    ? "a FIFO"
                                                    : "not a file";
        store->Report(LogLevel::Error, "Preferences: cannot open " + QuotedPath(file) + ": it is " + kind +
                                           ", not a regular file" + inMemory);
        return store;
    }

    std::string why;
    AttachResult result = store->Attach(file, Access::ReadWrite, &why);
    // Only these two results justify replacing the file. Failed can also mean a lock, missing
    // rights or a full disk, when the data itself may be sound.
    if (result == AttachResult::Corrupt || result == AttachResult::Foreign) {
        bool corrupt = result == AttachResult::Corrupt;
        const std::string what =
            QuotedPath(file) + (corrupt ? " is damaged (" : " holds another program's data (") + why + ")";
        fs::path aside;
        std::string moveWhy;
        // A file that cannot be moved is left as it is, and the store stays in memory rather than
        // write over it.
        if (!MoveAside(file, corrupt ? ".corrupt-" : ".foreign-", &aside, &moveWhy)) {
            store->Report(LogLevel::Error, "Preferences: " + what + " and could not be moved aside (" +
                                               moveWhy + ")" + inMemory);
            return store;
        }
        store->Report(LogLevel::Error, "Preferences: " + what + "; moved it to " + QuotedPath(aside) +
                                           " and started a fresh store");
        // The path is free now, so this attempt creates a new file. If it fails too, why holds the
        // new reason for the messages below.
        result = store->Attach(file, Access::ReadWrite, &why);
    }
    if (result == AttachResult::Ok) return store;

    // A read-only folder or a full disk refuses the journal's side files, not the values: read what
    // can be read, so the player's progress stays in sight for this run.
    if (fs::is_regular_file(file, ec)) {
        // Kept apart from why, so the messages tell what stopped the writing and not what stopped
        // the weaker attempts.
        std::string readWhy;
        // The order matters: ReadOnly still sees changes waiting in the journal, while Immutable
        // skips them and so comes last.
        for (Access access : {Access::ReadOnly, Access::Immutable}) {
            if (store->Attach(file, access, &readWhy) != AttachResult::Ok) continue;
            std::string journal;
            // On an error file_size returns the largest uintmax_t, which is also above 0, so ec
            // has to be checked as well. A missing or empty journal adds no note.
            if (access == Access::Immutable && fs::file_size(file.string() + "-wal", ec) > 0 && !ec)
                journal = "; its latest changes wait in the journal and cannot be read without writing";
            store->Report(LogLevel::Error, "Preferences: cannot write " + QuotedPath(file) + " (" + why +
                                               "); opened it read-only: settings and progress are read, "
                                               "changes hold for this run only" +
                                               journal);
            return store;
        }
    }
    store->Report(LogLevel::Error, "Preferences: cannot open " + QuotedPath(file) + ": " + why + inMemory);
    return store;
}

// Statements are released before the connection they were compiled for. _openingLog is left alone,
// because Open may call Attach several times for one store and the earlier messages must stay.
void PreferencesStore::Detach() {
    _upsert.reset();
    _delete.reset();
    _deleteAll.reset();
    _db.reset();
    _file.clear();
    _values.clear();
    _readOnly = false;
}

// Sets why on every result but Ok. The connection stays in a local until the checks and statements
// are done, so early returns release it by themselves. The write statements go straight into
// members, so a failure after that point must call Detach.
PreferencesStore::AttachResult PreferencesStore::Attach(const fs::path& file, Access access,
                                                        std::string* why) {
    Detach();
    const bool writable = access == Access::ReadWrite;

    sqlite3* raw = nullptr;
    // The immutable option exists only as a URI parameter, so the reading modes open a URI,
    // whereas ReadWrite passes the plain path and needs no escaping.
    int code =
        writable
            ? sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
            : sqlite3_open_v2(UriOf(file, access == Access::ReadOnly ? "?mode=ro" : "?immutable=1").c_str(),
                              &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    // SQLite can hand back a connection even when the open failed, so it gets an owner before the
    // code is looked at.
    Database db(raw);
    if (code != SQLITE_OK) {
        *why = ErrorText(raw, code);
        return IsCorruption(code) ? AttachResult::Corrupt : AttachResult::Failed;
    }
    // From here on error codes may carry detail above the low byte, so comparing one with a
    // primary code needs the & 0xff mask.
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kOpenWaitMs);
    // SQLite quietly falls back to reading a file it may not write; then the read-only path decides.
    if (writable && sqlite3_db_readonly(db.get(), "main") == 1) {
        *why = "the file is read-only";
        return AttachResult::Failed;
    }

    // Garbage often passes the open and fails only on the first read, so the check decides.
    sqlite3_stmt* checkRaw = nullptr;
    code = sqlite3_prepare_v2(db.get(), "PRAGMA quick_check", -1, &checkRaw, nullptr);
    Statement check(checkRaw);
    if (code == SQLITE_OK) code = sqlite3_step(check.get());
    // Covers a failed prepare as well as a failed step, since both leave their result in code.
    // Even a clean end without a row is no valid answer.
    if (code != SQLITE_ROW) {
        *why = ErrorText(db.get(), code);
        return IsCorruption(code) ? AttachResult::Corrupt : AttachResult::Failed;
    }
    // The first row is "ok" for a sound file and otherwise names a problem. Its text belongs to
    // the statement, so it is used before check is reset.
    auto verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    if (verdict == nullptr || std::string_view(verdict) != "ok") {
        *why = "integrity check: " + std::string(verdict != nullptr ? verdict : "no answer");
        return AttachResult::Corrupt;
    }
    // SQLite refuses to switch the journal mode while another statement is running, so the check
    // has to be finished first.
    check.reset();

    // This helper and prepare leave their result in the outer code, which the callers then sort
    // into Corrupt, Foreign or Failed.
    auto exec = [&](const char* sql) {
        code = sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr);
        if (code == SQLITE_OK) return true;
        *why = ErrorText(db.get(), code);
        return false;
    };
    // Only a file without the table is written before the layout is checked: one that is moved
    // aside as another program's keeps every byte it had.
    if (writable &&
        !exec("CREATE TABLE IF NOT EXISTS preferences(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, "
              "value);"))
        return IsCorruption(code) ? AttachResult::Corrupt : AttachResult::Failed;

    // The persistent flag tells SQLite that the statement will be kept for long. On failure SQLite
    // yields a null statement, so out ends up empty.
    auto prepare = [&](const char* sql, Statement* out) {
        sqlite3_stmt* statement = nullptr;
        code = sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        out->reset(statement);
        return code == SQLITE_OK;
    };
    // A table of the same name but other columns (or no unique key) is not ours: the statements
    // do not compile against it, and nothing written would ever persist.
    auto foreign = [&]() {
        *why = "its preferences table has another layout: " + ErrorText(db.get(), code);
        // SQLITE_ERROR is what a missing column, or ON CONFLICT without a matching unique key,
        // produces. Other codes, such as a busy database, prove nothing about the layout, so they
        // do not get the file moved aside.
        return (code & 0xff) == SQLITE_ERROR ? AttachResult::Foreign : AttachResult::Failed;
    };
    // Prepared here to test the layout but first stepped in LoadValues, after the journal mode has
    // been switched.
    Statement select;
    if (!prepare("SELECT key, type, value FROM preferences", &select)) {
        // A read-only file that never got the table simply holds no values yet.
        if (!writable && std::string_view(sqlite3_errmsg(db.get())).starts_with("no such table")) {
            // The connection is kept although there is nothing to read, so the store counts as
            // read-only and not as in-memory.
            _db = std::move(db);
            _file = file;
            _readOnly = true;
            return AttachResult::Ok;
        }
        return foreign();
    }
    if (writable && (!prepare("INSERT INTO preferences(key, type, value) VALUES(?1, ?2, ?3) "
                              "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                              &_upsert) ||
                     !prepare("DELETE FROM preferences WHERE key = ?1", &_delete) ||
                     !prepare("DELETE FROM preferences", &_deleteAll))) {
        // foreign() takes its text from the connection's last error, so it runs before anything
        // else touches the connection.
        AttachResult result = foreign();
        Detach();
        return result;
    }
    // WAL with FULL sync: a commit is on the disk when the write returns, and a torn tail is ignored.
    if (writable && !exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;")) {
        AttachResult result = IsCorruption(code) ? AttachResult::Corrupt : AttachResult::Failed;
        select.reset();
        Detach();
        return result;
    }

    // LoadValues names _file in its warnings and asks _db for error texts, so both are set before
    // the call.
    _db = std::move(db);
    _file = file;
    _readOnly = !writable;
    if (!LoadValues(select.get(), why)) {
        // Rows read before the error are dropped as well, so half a profile never passes for the
        // whole one.
        select.reset();
        Detach();
        return AttachResult::Failed;
    }
    // Loading is over: the short wait for play replaces the longer one used while opening.
    sqlite3_busy_timeout(_db.get(), kWriteWaitMs);
    return AttachResult::Ok;
}

// Turns each row into a typed map entry. A row it cannot use is skipped but stays in the file
// until its key is set or deleted.
bool PreferencesStore::LoadValues(sqlite3_stmt* select, std::string* why) {
    int code;
    while ((code = sqlite3_step(select)) == SQLITE_ROW) {
        auto text = [&](int column) {
            // The text is fetched before its size, because the first call may convert the value
            // and the size must be that of the result. Passing the size keeps zero bytes inside a
            // string.
            auto bytes = reinterpret_cast<const char*>(sqlite3_column_text(select, column));
            return std::string(bytes != nullptr ? bytes : "", sqlite3_column_bytes(select, column));
        };
        std::string key = text(0);
        std::string type = text(1);
        if (type == kTypeInt) {
            // Read with 64 bits so that an oversized number is noticed: 3000000000 is skipped
            // instead of turning into -1294967296.
            sqlite3_int64 value = sqlite3_column_int64(select, 2);
            if (value < INT_MIN || value > INT_MAX) {
                Log::Warning("Preferences: skipped \"" + key + "\" in " + QuotedPath(_file) + ": " +
                             std::to_string(value) + " does not fit an int");
                continue;
            }
            _values[key] = static_cast<int>(value);
        } else if (type == kTypeFloat) {
            _values[key] = static_cast<float>(sqlite3_column_double(select, 2));
        } else if (type == kTypeString) {
            _values[key] = text(2);
        } else {
            Log::Warning("Preferences: skipped \"" + key + "\" in " + QuotedPath(_file) +
                         ": unknown type \"" + type + "\"");
        }
    }
    if (code != SQLITE_DONE) {
        *why = ErrorText(_db.get(), code);
        return false;
    }
    return true;
}

// Types are not converted: after SetFloat("a", 2.f), GetInt("a", 7) gives 7, because get_if
// returns null for another alternative. The map's std::less<> lets find take the string_view
// without building a string.
int PreferencesStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    auto value = std::get_if<int>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

float PreferencesStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    auto value = std::get_if<float>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

std::string PreferencesStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = _values.find(key);
    if (it != _values.end()) {
        if (auto value = std::get_if<std::string>(&it->second)) return *value;
    }
    return std::string(defaultValue);
}

bool PreferencesStore::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

void PreferencesStore::SetInt(std::string_view key, int value) {
    Put(key, value);
}
void PreferencesStore::SetFloat(std::string_view key, float value) {
    Put(key, value);
}
void PreferencesStore::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}

// The map is changed before the disk is tried, so the new value can be read back even when the
// write is refused.
void PreferencesStore::Put(std::string_view key, Value value) {
    auto it = _values.find(key);
    if (it == _values.end())
        it = _values.emplace(std::string(key), std::move(value)).first;
    else
        it->second = std::move(value);
    if (!Writable(key)) return;

    sqlite3_stmt* statement = _upsert.get();
    // A string_view need not end in a zero byte, so its length is passed. SQLITE_TRANSIENT makes
    // SQLite take its own copy.
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    // value has been moved from by now, so the bindings read the map's entry.
    const Value& stored = it->second;
    if (auto i = std::get_if<int>(&stored)) {
        sqlite3_bind_text(statement, 2, kTypeInt, -1, SQLITE_STATIC);
        sqlite3_bind_int(statement, 3, *i);
    } else if (auto f = std::get_if<float>(&stored)) {
        sqlite3_bind_text(statement, 2, kTypeFloat, -1, SQLITE_STATIC);
        // Each finite float fits a double exactly, so the cast back in LoadValues restores the
        // same value.
        sqlite3_bind_double(statement, 3, *f);
    } else {
        const auto& s = std::get<std::string>(stored);
        sqlite3_bind_text(statement, 2, kTypeString, -1, SQLITE_STATIC);
        // Bound without a copy. This holds because the map entry stays unchanged until Run has
        // stepped the statement and cleared its bindings.
        sqlite3_bind_text(statement, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    std::string why;
    if (!Run(statement, &why))
        Log::Error("Preferences: could not save " + Describe(key) + ": " + why +
                   "; the new value holds for this run only");
}

// The statement runs even when the map has no such key, which also removes a row that LoadValues
// had skipped.
void PreferencesStore::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    if (it != _values.end()) _values.erase(it);
    if (!Writable(key)) return;
    sqlite3_bind_text(_delete.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    std::string why;
    if (!Run(_delete.get(), &why))
        Log::Error("Preferences: could not delete " + Describe(key) + ": " + why +
                   "; the key is gone for this run only");
}

void PreferencesStore::DeleteAll() {
    _values.clear();
    // The empty key makes a read-only store's report speak of "the change" instead of naming a
    // key.
    if (!Writable("")) return;
    std::string why;
    if (!Run(_deleteAll.get(), &why))
        Log::Error("Preferences: could not delete every key in " + QuotedPath(_file) + ": " + why +
                   "; the keys are gone for this run only");
}

bool PreferencesStore::Writable(std::string_view key) {
    // Silent, because a store without a database was either asked for or already explained by
    // Open.
    if (!_db) return false;
    if (!_readOnly) return true;
    // Opening already said why; one line tells that changes are being lost, not one per change.
    if (!_readOnlyWriteReported) {
        _readOnlyWriteReported = true;
        Log::Error("Preferences: could not save " + (key.empty() ? "the change" : Describe(key)) +
                   ": the store is read-only; this and later changes hold for this run only");
    }
    return false;
}

// The write statements return no rows, so SQLITE_DONE is the one good result. Outside an explicit
// transaction the step also commits.
bool PreferencesStore::Run(sqlite3_stmt* statement, std::string* why) {
    int code = sqlite3_step(statement);
    bool done = code == SQLITE_DONE;
    if (!done) *why = ErrorText(_db.get(), code);
    // Bound strings may point at memory the caller frees; drop them before the next use.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return done;
}

std::string PreferencesStore::Describe(std::string_view key) const {
    return "\"" + std::string(key) + "\" in " + QuotedPath(_file);
}

}  // namespace mg
