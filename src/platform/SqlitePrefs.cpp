// The on-disk preference store. Opening checks the file for real (a query, the integrity check
// and the schema) so a damaged file is found at start-up, moved aside whole and replaced by a
// fresh store; nothing is ever deleted. Every set is one durable autocommit UPSERT.
#include "platform/SqlitePrefs.h"

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/MemoryPrefs.h"

#include <sqlite3.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Another running copy of the game may hold the lock for a moment; wait rather than fail.
constexpr int BusyTimeoutMs = 2000;
// Files SQLite keeps beside the database; they belong to it and move with it.
constexpr std::array<const char*, 3> CompanionSuffixes = {"-wal", "-shm", "-journal"};
constexpr int MaxAsideAttempts = 1000;

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

fs::path WithSuffix(const fs::path& path, const std::string& suffix) {
    return fs::path(path.string() + suffix);
}

bool IsBusy(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// SQLite's message, plus the system's reason where SQLite only says "unable to open".
std::string Describe(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    const int primary = rc & 0xff;
    const int systemErrno = db ? sqlite3_system_errno(db) : 0;
    if ((primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR) && systemErrno != 0) {
        text += " (";
        text += std::strerror(systemErrno);
        text += ")";
    }
    return text;
}

// Closes the handle unless it was handed on.
class DbGuard {
public:
    explicit DbGuard(sqlite3* handle) : db(handle) {}
    ~DbGuard() { if (db) sqlite3_close_v2(db); }
    DbGuard(DbGuard&& other) noexcept : db(other.Release()) {}
    DbGuard& operator=(DbGuard&& other) noexcept {
        if (this != &other) {
            if (db) sqlite3_close_v2(db);
            db = other.Release();
        }
        return *this;
    }
    sqlite3* Get() const { return db; }
    sqlite3* Release() { sqlite3* handle = db; db = nullptr; return handle; }
private:
    sqlite3* db;
};

// Leaves a statement reset so the next use starts clean and no read stays open.
class ResetOnExit {
public:
    explicit ResetOnExit(sqlite3_stmt* statement) : stmt(statement) {}
    ~ResetOnExit() { sqlite3_reset(stmt); sqlite3_clear_bindings(stmt); }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;
private:
    sqlite3_stmt* stmt;
};

// What went wrong while opening, and whether moving the file aside can help.
struct OpenProblem {
    enum class Kind { Unreadable, Unavailable } kind;
    std::string text;
    int code = SQLITE_ERROR;
};

OpenProblem Classify(sqlite3* db, int rc) {
    const OpenProblem::Kind kind = IsBusy(rc) ? OpenProblem::Kind::Unavailable : OpenProblem::Kind::Unreadable;
    return {kind, Describe(db, rc), rc};
}

// A read-only connection cannot roll back a hot journal or rebuild a WAL index: the file may
// be fine and only needs a writer to recover it.
bool NeedsWriter(const OpenProblem& problem) { return (problem.code & 0xff) == SQLITE_READONLY; }

// Runs `sql` and collects the first column of every row as text.
int QueryColumn(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The prefs table must be exactly (key TEXT PRIMARY KEY, value); an empty database is fine
// (a fresh file, or one whose first transaction never committed) and gets the table.
std::optional<OpenProblem> CheckSchema(sqlite3* db) {
    std::vector<std::string> tables;
    int rc = QueryColumn(db, "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'", tables);
    if (rc != SQLITE_OK) return Classify(db, rc);
    if (tables.empty()) return std::nullopt;
    if (tables.size() != 1 || tables[0] != "prefs") {
        return OpenProblem{OpenProblem::Kind::Unreadable, "wrong schema: expected only the table prefs"};
    }

    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT name, type, pk FROM pragma_table_info('prefs') ORDER BY cid", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return Classify(db, rc);
    std::vector<std::array<std::string, 3>> columns;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::array<std::string, 3> column;
        for (int i = 0; i < 3; ++i) {
            const unsigned char* text = sqlite3_column_text(stmt, i);
            column[i] = text ? reinterpret_cast<const char*>(text) : "";
        }
        columns.push_back(column);
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return Classify(db, rc);

    const bool keyOk = columns.size() == 2 && columns[0][0] == "key" && EqualsIgnoreCase(columns[0][1], "TEXT") && columns[0][2] == "1";
    const bool valueOk = columns.size() == 2 && columns[1][0] == "value" && columns[1][2] == "0";
    if (!keyOk || !valueOk) {
        return OpenProblem{OpenProblem::Kind::Unreadable, "wrong schema: prefs must be (key TEXT PRIMARY KEY NOT NULL, value)"};
    }
    return std::nullopt;
}

// Reads the whole file once: a garbage header, a truncated file or broken pages fail here.
std::optional<OpenProblem> CheckReadable(sqlite3* db) {
    std::vector<std::string> result;
    const int rc = QueryColumn(db, "PRAGMA quick_check", result);
    if (rc != SQLITE_OK) return Classify(db, rc);
    if (result.empty() || result[0] != "ok") {
        return OpenProblem{OpenProblem::Kind::Unreadable, "integrity check failed: " + (result.empty() ? std::string("no answer") : result[0])};
    }
    return CheckSchema(db);
}

std::optional<OpenProblem> Execute(sqlite3* db, const char* sql) {
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Classify(db, rc);
    return std::nullopt;
}

// Opens a connection; on failure the guard still closes the half-made handle.
std::optional<OpenProblem> Connect(const fs::path& path, int flags, DbGuard& guard) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.string().c_str(), &raw, flags, nullptr);
    guard = DbGuard(raw);
    if (rc != SQLITE_OK) return Classify(raw, rc);
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, BusyTimeoutMs);
    return std::nullopt;
}

// Checks a file that is already there without changing it: a read-only connection never
// checkpoints or truncates, so a damaged file and its -wal move aside exactly as they were.
std::optional<OpenProblem> CheckExisting(const fs::path& path) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        const std::string what = fs::is_directory(status) ? "a directory is in its place" : "not a regular file";
        return OpenProblem{OpenProblem::Kind::Unreadable, what};
    }
    // SQLite deletes the -wal of an empty main file; our own stores never leave that state.
    const fs::path wal = WithSuffix(path, "-wal");
    if (fs::file_size(path, ec) == 0 && !ec && fs::exists(wal, ec) && fs::file_size(wal, ec) > 0 && !ec) {
        return OpenProblem{OpenProblem::Kind::Unreadable, "the file is empty but its -wal is not"};
    }
    DbGuard guard(nullptr);
    if (auto problem = Connect(path, SQLITE_OPEN_READONLY, guard)) return problem;
    return CheckReadable(guard.Get());
}

std::optional<OpenProblem> Configure(sqlite3* db, const fs::path& path) {
    if (sqlite3_db_readonly(db, "main") == 1) {
        return OpenProblem{OpenProblem::Kind::Unreadable, "the file cannot be written"};
    }
    std::vector<std::string> mode;
    const int rc = QueryColumn(db, "PRAGMA journal_mode = WAL", mode);
    if (rc != SQLITE_OK) return Classify(db, rc);
    if (mode.empty() || mode[0] != "wal") {
        // Still durable with a rollback journal, only slower; worth a note, not a failure.
        Log::Warning("Preference store " + Quoted(path) + " could not use WAL; journal mode is " + (mode.empty() ? std::string("unknown") : mode[0]));
    }
    if (auto problem = Execute(db, "PRAGMA synchronous = FULL")) return problem;
    return Execute(db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value)");
}

std::string AsideStamp() {
    const Clock::DateTime t = Clock::ToDateTime(Clock::UtcNowTicks());
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02dZ", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return text;
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

bool NameTaken(const fs::path& candidate) {
    if (Exists(candidate)) return true;
    for (const char* suffix : CompanionSuffixes) {
        if (Exists(WithSuffix(candidate, suffix))) return true;
    }
    return false;
}

std::optional<fs::path> FreeAsideName(const fs::path& path) {
    const std::string base = path.string() + ".corrupt-" + AsideStamp();
    for (int n = 1; n <= MaxAsideAttempts; ++n) {
        const fs::path candidate = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
        if (!NameTaken(candidate)) return candidate;
    }
    return std::nullopt;
}

// Renames the file and its companions; on failure puts back what had moved. A -wal left
// behind would be replayed into the fresh store, so it is all or nothing.
std::optional<fs::path> MoveAside(const fs::path& path, std::string& failure) {
    const std::optional<fs::path> aside = FreeAsideName(path);
    if (!aside) {
        failure = "no free name to move it to";
        return std::nullopt;
    }
    std::vector<std::pair<fs::path, fs::path>> moved;
    std::vector<std::pair<fs::path, fs::path>> wanted = {{path, *aside}};
    for (const char* suffix : CompanionSuffixes) {
        const fs::path companion = WithSuffix(path, suffix);
        if (Exists(companion)) wanted.emplace_back(companion, WithSuffix(*aside, suffix));
    }
    for (const auto& [from, to] : wanted) {
        std::error_code ec;
        fs::rename(from, to, ec);
        if (ec) {
            failure = "renaming " + Quoted(from) + " failed: " + ec.message();
            for (auto undo = moved.rbegin(); undo != moved.rend(); ++undo) {
                std::error_code ignored;
                fs::rename(undo->second, undo->first, ignored);
            }
            return std::nullopt;
        }
        moved.emplace_back(from, to);
    }
    return aside;
}

// An empty view may carry a null pointer, which SQLite would store as NULL instead of "".
void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    sqlite3_bind_text64(stmt, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

} // namespace

SqlitePrefs::SqlitePrefs(sqlite3* handle, fs::path file) : db(handle), path(std::move(file)) {}

SqlitePrefs::~SqlitePrefs() {
    sqlite3_finalize(selectStmt);
    sqlite3_finalize(upsertStmt);
    sqlite3_close_v2(db);
}

bool SqlitePrefs::PrepareStatements() {
    const char* select = "SELECT value FROM prefs WHERE key = ?1";
    const char* upsert = "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
    return sqlite3_prepare_v3(db, select, -1, SQLITE_PREPARE_PERSISTENT, &selectStmt, nullptr) == SQLITE_OK
        && sqlite3_prepare_v3(db, upsert, -1, SQLITE_PREPARE_PERSISTENT, &upsertStmt, nullptr) == SQLITE_OK;
}

std::unique_ptr<SqlitePrefs> SqlitePrefs::Open(const fs::path& path) {
    std::error_code ec;
    const fs::path parent = path.parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (ec) {
        Log::Error("Preference store " + Quoted(path) + " cannot be opened: creating its folder failed: " + ec.message());
        return nullptr;
    }

    // One try at opening `path` as a store; `create` makes a new file.
    const auto attempt = [&](bool create) -> std::pair<std::unique_ptr<SqlitePrefs>, std::optional<OpenProblem>> {
        bool checkWithWriter = false;
        if (!create) {
            const std::optional<OpenProblem> problem = CheckExisting(path);
            if (problem && !NeedsWriter(*problem)) return {nullptr, problem};
            checkWithWriter = problem.has_value();
        }
        DbGuard guard(nullptr);
        const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
        if (auto problem = Connect(path, flags, guard)) return {nullptr, problem};
        if (checkWithWriter) {
            if (auto problem = CheckReadable(guard.Get())) return {nullptr, problem};
        }
        if (auto problem = Configure(guard.Get(), path)) return {nullptr, problem};
        std::unique_ptr<SqlitePrefs> store(new SqlitePrefs(guard.Release(), path));
        if (!store->PrepareStatements()) return {nullptr, Classify(store->db, sqlite3_errcode(store->db))};
        return {std::move(store), std::nullopt};
    };

    const bool exists = Exists(path);
    auto [store, problem] = attempt(!exists);
    if (store) return std::move(store);

    if (!exists || problem->kind == OpenProblem::Kind::Unavailable) {
        Log::Error("Preference store " + Quoted(path) + " cannot be opened: " + problem->text);
        return nullptr;
    }

    std::string failure;
    const std::optional<fs::path> aside = MoveAside(path, failure);
    if (!aside) {
        Log::Error("Preference store " + Quoted(path) + " is not a readable store (" + problem->text + ") and could not be moved aside: " + failure);
        return nullptr;
    }
    const std::string movedLine = "Preference store " + Quoted(path) + " is not a readable store (" + problem->text + "); moved it aside to " + Quoted(*aside);
    auto [fresh, freshProblem] = attempt(true);
    if (fresh) {
        Log::Error(movedLine + " and started a fresh store");
        return std::move(fresh);
    }
    Log::Error(movedLine + ", but a fresh store cannot be created: " + freshProblem->text);
    return nullptr;
}

std::unique_ptr<PrefsStore> SqlitePrefs::OpenOrMemory(const fs::path& path) {
    if (std::unique_ptr<SqlitePrefs> store = Open(path)) return store;
    Log::Error("Preference store " + Quoted(path) + " is unavailable: the game runs on an in-memory store and progress will not be kept");
    return std::make_unique<MemoryPrefs>();
}

sqlite3_stmt* SqlitePrefs::FindValue(std::string_view key) {
    BindText(selectStmt, 1, key);
    const int rc = sqlite3_step(selectStmt);
    if (rc == SQLITE_ROW) return selectStmt;
    if (rc != SQLITE_DONE) {
        Log::Error("Preference store " + Quoted(path) + ": reading \"" + std::string(key) + "\" failed: " + Describe(db, rc));
    }
    return nullptr;
}

void SqlitePrefs::Upsert(std::string_view key) {
    BindText(upsertStmt, 1, key);
    const int rc = sqlite3_step(upsertStmt);
    if (rc != SQLITE_DONE) {
        Log::Error("Preference store " + Quoted(path) + ": saving \"" + std::string(key) + "\" failed: " + Describe(db, rc));
        return;
    }
    CheckFileStillThere();
}

// A deleted or renamed file takes writes without complaint on POSIX; say once that they are lost.
void SqlitePrefs::CheckFileStillThere() {
    if (reportedMoved) return;
    int moved = 0;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK || !moved) return;
    reportedMoved = true;
    Log::Error("Preference store " + Quoted(path) + " was moved or deleted while the game ran: changes from now on will not be kept");
}

int SqlitePrefs::GetInt(std::string_view key, int defaultValue) {
    const ResetOnExit reset(selectStmt);
    sqlite3_stmt* row = FindValue(key);
    if (!row || sqlite3_column_type(row, 0) != SQLITE_INTEGER) return defaultValue;
    const sqlite3_int64 value = sqlite3_column_int64(row, 0);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return defaultValue;
    return static_cast<int>(value);
}

void SqlitePrefs::SetInt(std::string_view key, int value) {
    const ResetOnExit reset(upsertStmt);
    sqlite3_bind_int64(upsertStmt, 2, value);
    Upsert(key);
}

std::string SqlitePrefs::GetString(std::string_view key, std::string_view defaultValue) {
    const ResetOnExit reset(selectStmt);
    sqlite3_stmt* row = FindValue(key);
    if (!row || sqlite3_column_type(row, 0) != SQLITE_TEXT) return std::string(defaultValue);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    if (!text) return std::string();
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, 0)));
}

void SqlitePrefs::SetString(std::string_view key, std::string_view value) {
    const ResetOnExit reset(upsertStmt);
    BindText(upsertStmt, 2, value);
    Upsert(key);
}

bool SqlitePrefs::HasKey(std::string_view key) {
    const ResetOnExit reset(selectStmt);
    return FindValue(key) != nullptr;
}
