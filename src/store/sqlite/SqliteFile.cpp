// Opening checks and moving aside for the SQLite file behind the preference store.
#include "store/sqlite/SqliteFile.h"

#include "os/Clock.h"
#include "os/Log.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace sqlite_file {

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

} // namespace sqlite_file
