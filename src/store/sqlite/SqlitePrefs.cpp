// The on-disk preference store. Opening checks the file for real (a query, the integrity check
// and the schema) so a damaged file is found at start-up, moved aside whole and replaced by a
// fresh store; nothing is ever deleted. A sound file we may not write is read, never moved.
// Every set is one autocommit UPSERT, or one part of a batch's transaction.
#include "store/sqlite/SqlitePrefs.h"

#include "os/Clock.h"
#include "os/Log.h"
#include "store/MemoryPrefs.h"
#include "text/Translation.h"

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

// What went wrong while opening. Only a file that is damaged (not a database, corrupt, failing
// its check, the wrong schema) is moved aside; a file we may not read or write, a failing disk,
// too little memory or another program's lock leave it where it is.
struct OpenProblem {
    enum class Kind { Damaged, Unavailable } kind;
    std::string text;
    int code = SQLITE_ERROR;
};

OpenProblem Classify(sqlite3* db, int rc) {
    const int primary = rc & 0xff;
    const bool damaged = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
    return {damaged ? OpenProblem::Kind::Damaged : OpenProblem::Kind::Unavailable, Describe(db, rc), rc};
}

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
        return OpenProblem{OpenProblem::Kind::Damaged, "wrong schema: expected only the table prefs"};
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
        return OpenProblem{OpenProblem::Kind::Damaged, "wrong schema: prefs must be (key TEXT PRIMARY KEY NOT NULL, value)"};
    }
    return std::nullopt;
}

// Reads the whole file once: a garbage header, a truncated file or broken pages fail here.
std::optional<OpenProblem> CheckReadable(sqlite3* db) {
    std::vector<std::string> result;
    const int rc = QueryColumn(db, "PRAGMA quick_check", result);
    if (rc != SQLITE_OK) return Classify(db, rc);
    if (result.empty() || result[0] != "ok") {
        return OpenProblem{OpenProblem::Kind::Damaged, "integrity check failed: " + (result.empty() ? std::string("no answer") : result[0])};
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
        return OpenProblem{OpenProblem::Kind::Damaged, what};
    }
    // SQLite deletes the -wal of an empty main file; our own stores never leave that state.
    const fs::path wal = WithSuffix(path, "-wal");
    if (fs::file_size(path, ec) == 0 && !ec && fs::exists(wal, ec) && fs::file_size(wal, ec) > 0 && !ec) {
        return OpenProblem{OpenProblem::Kind::Damaged, "the file is empty but its -wal is not"};
    }
    DbGuard guard(nullptr);
    if (auto problem = Connect(path, SQLITE_OPEN_READONLY, guard)) return problem;
    return CheckReadable(guard.Get());
}

std::optional<OpenProblem> Configure(sqlite3* db, const fs::path& path) {
    std::vector<std::string> mode;
    const int rc = QueryColumn(db, "PRAGMA journal_mode = WAL", mode);
    if (rc != SQLITE_OK) return Classify(db, rc);
    if (mode.empty() || mode[0] != "wal") {
        // Still durable with a rollback journal, only slower; worth a note, not a failure.
        Log::Warning("Preference store " + Quoted(path) + " could not use WAL; journal mode is " + (mode.empty() ? std::string("unknown") : mode[0]));
    }
    // In WAL mode NORMAL syncs at checkpoints, not at each commit: a commit survives the game
    // being killed or crashing at once, and only a power cut can take the last moves with it.
    if (auto problem = Execute(db, "PRAGMA synchronous = NORMAL")) return problem;
    return Execute(db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value)");
}

// "file:" URI for `path` with the characters a URI gives meaning to escaped.
std::string FileUri(const fs::path& path, const char* query) {
    std::string uri = "file:";
    for (const unsigned char c : path.string()) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + query;
}

// A read-only connection for a file we may read but not write. In a folder we may not write,
// SQLite cannot make the WAL index beside it; a file closed cleanly (no -wal left) is then
// opened as immutable, which needs no index. A -wal we cannot replay is no readable store.
std::optional<OpenProblem> ConnectReadOnly(const fs::path& path, DbGuard& guard) {
    std::optional<OpenProblem> problem = Connect(path, SQLITE_OPEN_READONLY, guard);
    if (!problem) problem = CheckReadable(guard.Get());
    if (!problem) return std::nullopt;
    std::error_code ec;
    const fs::path wal = WithSuffix(path, "-wal");
    const bool walLeft = fs::exists(wal, ec) && fs::file_size(wal, ec) > 0;
    if (walLeft || problem->kind == OpenProblem::Kind::Damaged) return problem;
    DbGuard immutable(nullptr);
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(FileUri(path, "?immutable=1").c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    immutable = DbGuard(raw);
    if (rc != SQLITE_OK) return problem;
    sqlite3_extended_result_codes(raw, 1);
    if (CheckReadable(raw)) return problem;
    guard = std::move(immutable);
    return std::nullopt;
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


SqlitePrefs::SqlitePrefs(sqlite3* handle, fs::path file, bool readOnly) : db(handle), path(std::move(file)) {
    if (readOnly) changesOfThisRun = std::make_unique<MemoryPrefs>();
}

SqlitePrefs::~SqlitePrefs() {
    // A batch still open here belongs to an event that never finished: none of it is kept.
    if (db && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_finalize(selectStmt);
    sqlite3_finalize(upsertStmt);
    sqlite3_close_v2(db);
}

bool SqlitePrefs::PrepareStatements() {
    const char* select = "SELECT value FROM prefs WHERE key = ?1";
    const char* upsert = "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
    if (sqlite3_prepare_v3(db, select, -1, SQLITE_PREPARE_PERSISTENT, &selectStmt, nullptr) != SQLITE_OK) return false;
    return IsReadOnly() || sqlite3_prepare_v3(db, upsert, -1, SQLITE_PREPARE_PERSISTENT, &upsertStmt, nullptr) == SQLITE_OK;
}

std::unique_ptr<SqlitePrefs> SqlitePrefs::Open(const fs::path& path) {
    std::error_code ec;
    const fs::path parent = path.parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (ec) {
        Log::Error("Preference store " + Quoted(path) + " cannot be opened: creating its folder failed: " + ec.message());
        return nullptr;
    }

    using Attempt = std::pair<std::unique_ptr<SqlitePrefs>, std::optional<OpenProblem>>;
    const auto finish = [&](DbGuard& guard, bool readOnly) -> Attempt {
        std::unique_ptr<SqlitePrefs> store(new SqlitePrefs(guard.Release(), path, readOnly));
        if (!store->PrepareStatements()) return {nullptr, Classify(store->db, sqlite3_errcode(store->db))};
        return {std::move(store), std::nullopt};
    };
    // One try at opening `path` as a store; `create` makes a new file.
    const auto attempt = [&](bool create) -> Attempt {
        bool checkWithWriter = false;
        if (!create) {
            const std::optional<OpenProblem> problem = CheckExisting(path);
            if (problem && problem->kind == OpenProblem::Kind::Damaged) return {nullptr, problem};
            checkWithWriter = problem.has_value();
        }
        DbGuard guard(nullptr);
        const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
        std::optional<OpenProblem> problem = Connect(path, flags, guard);
        if (!problem && checkWithWriter) problem = CheckReadable(guard.Get());
        // SQLite opens a file it may not write read-only without a word.
        if (!problem && sqlite3_db_readonly(guard.Get(), "main") == 1) problem = OpenProblem{OpenProblem::Kind::Unavailable, "the file cannot be written", SQLITE_READONLY};
        if (!problem) problem = Configure(guard.Get(), path);
        if (!problem) return finish(guard, false);
        if (create || problem->kind == OpenProblem::Kind::Damaged) return {nullptr, problem};

        // A sound file we cannot write: the player still sees their own profile.
        DbGuard reader(nullptr);
        if (ConnectReadOnly(path, reader)) return {nullptr, problem};
        auto [store, readProblem] = finish(reader, true);
        if (!store) return {nullptr, readProblem};
        Log::Error("Preference store " + Quoted(path) + " cannot be written (" + problem->text + "): it is opened read-only and this run's changes will not be kept");
        store->SetTrouble(TrNoop("Read-only save file: this session's progress is not kept"));
        return {std::move(store), std::nullopt};
    };

    const bool exists = Exists(path);
    auto [store, problem] = attempt(!exists);
    if (store) return std::move(store);

    if (!exists || problem->kind != OpenProblem::Kind::Damaged) {
        Log::Error("Preference store " + Quoted(path) + " cannot be opened: " + problem->text + (exists ? "; the file is left as it is" : ""));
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
    auto memory = std::make_unique<MemoryPrefs>();
    memory->SetTrouble(TrNoop("No save file can be used: progress is not kept"));
    return memory;
}

PrefsRead SqlitePrefs::FindValue(std::string_view key, sqlite3_stmt*& row) {
    BindText(selectStmt, 1, key);
    const int rc = sqlite3_step(selectStmt);
    row = rc == SQLITE_ROW ? selectStmt : nullptr;
    if (rc == SQLITE_ROW) return PrefsRead::Found;
    if (rc == SQLITE_DONE) return PrefsRead::Absent;
    Log::Error("Preference store " + Quoted(path) + ": reading \"" + std::string(key) + "\" failed: " + Describe(db, rc));
    return PrefsRead::Failed;
}

void SqlitePrefs::Upsert(std::string_view key) {
    if (batchDepth > 0 && batchFailed) return;   // the batch is rolled back at its end anyway
    BindText(upsertStmt, 1, key);
    const int rc = sqlite3_step(upsertStmt);
    if (rc != SQLITE_DONE) {
        Log::Error("Preference store " + Quoted(path) + ": saving \"" + std::string(key) + "\" failed: " + Describe(db, rc));
        if (batchDepth > 0) batchFailed = true;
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
    SetTrouble(TrNoop("The save file was moved or deleted: progress is not kept"));
}

PrefsRead SqlitePrefs::ReadInt(std::string_view key, int& out) {
    if (changesOfThisRun && changesOfThisRun->HasKey(key)) return changesOfThisRun->ReadInt(key, out);
    const ResetOnExit reset(selectStmt);
    sqlite3_stmt* row = nullptr;
    const PrefsRead found = FindValue(key, row);
    if (found != PrefsRead::Found) return found;
    if (sqlite3_column_type(row, 0) != SQLITE_INTEGER) return PrefsRead::Absent;
    const sqlite3_int64 value = sqlite3_column_int64(row, 0);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return PrefsRead::Absent;
    out = static_cast<int>(value);
    return PrefsRead::Found;
}

PrefsRead SqlitePrefs::ReadString(std::string_view key, std::string& out) {
    if (changesOfThisRun && changesOfThisRun->HasKey(key)) return changesOfThisRun->ReadString(key, out);
    const ResetOnExit reset(selectStmt);
    sqlite3_stmt* row = nullptr;
    const PrefsRead found = FindValue(key, row);
    if (found != PrefsRead::Found) return found;
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT) return PrefsRead::Absent;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    out = text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, 0))) : std::string();
    return PrefsRead::Found;
}

int SqlitePrefs::GetInt(std::string_view key, int defaultValue) {
    int value = defaultValue;
    ReadInt(key, value);
    return value;
}

std::string SqlitePrefs::GetString(std::string_view key, std::string_view defaultValue) {
    std::string value(defaultValue);
    ReadString(key, value);
    return value;
}

void SqlitePrefs::SetInt(std::string_view key, int value) {
    if (changesOfThisRun) return changesOfThisRun->SetInt(key, value);
    const ResetOnExit reset(upsertStmt);
    sqlite3_bind_int64(upsertStmt, 2, value);
    Upsert(key);
}

void SqlitePrefs::SetString(std::string_view key, std::string_view value) {
    if (changesOfThisRun) return changesOfThisRun->SetString(key, value);
    const ResetOnExit reset(upsertStmt);
    BindText(upsertStmt, 2, value);
    Upsert(key);
}

bool SqlitePrefs::HasKey(std::string_view key) {
    if (changesOfThisRun && changesOfThisRun->HasKey(key)) return true;
    const ResetOnExit reset(selectStmt);
    sqlite3_stmt* row = nullptr;
    return FindValue(key, row) == PrefsRead::Found;
}

bool SqlitePrefs::Exec(const char* sql, const char* what) {
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    Log::Error("Preference store " + Quoted(path) + ": " + what + " failed: " + Describe(db, rc));
    return false;
}

void SqlitePrefs::BeginBatch() {
    if (changesOfThisRun) return changesOfThisRun->BeginBatch();
    if (batchDepth++ > 0) return;
    batchFailed = !Exec("BEGIN IMMEDIATE", "starting a batch of changes");
}

void SqlitePrefs::AbandonBatch() {
    if (changesOfThisRun) return changesOfThisRun->AbandonBatch();
    if (batchDepth > 0) batchFailed = true;
}

void SqlitePrefs::CommitBatch() {
    if (changesOfThisRun) return changesOfThisRun->CommitBatch();
    if (batchDepth == 0 || --batchDepth > 0) return;
    const bool failed = batchFailed;
    batchFailed = false;
    if (sqlite3_get_autocommit(db)) {
        if (failed) Log::Error("Preference store " + Quoted(path) + ": a batch of changes could not be kept");
        return;
    }
    if (!failed && Exec("COMMIT", "keeping a batch of changes")) {
        CheckFileStillThere();
        return;
    }
    // All or none: whatever part of the batch got written goes.
    if (!sqlite3_get_autocommit(db)) Exec("ROLLBACK", "undoing a batch of changes");
}
