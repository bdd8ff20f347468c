// Checking, connecting to and moving aside the SQLite file behind the preference store. A file
// is opened only once it has answered a real query, passed the integrity check and shown the
// expected schema; a damaged file moves aside whole with its companions, nothing is deleted.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sqlite_file {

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

OpenProblem Classify(sqlite3* db, int rc);
// SQLite's message, plus the system's reason where SQLite only says "unable to open".
std::string Describe(sqlite3* db, int rc);
std::string Quoted(const std::filesystem::path& path);
bool Exists(const std::filesystem::path& path);

// Reads the whole file once: a garbage header, a truncated file or broken pages fail here.
std::optional<OpenProblem> CheckReadable(sqlite3* db);
// Opens a connection; on failure the guard still closes the half-made handle.
std::optional<OpenProblem> Connect(const std::filesystem::path& path, int flags, DbGuard& guard);
// Checks a file that is already there without changing it.
std::optional<OpenProblem> CheckExisting(const std::filesystem::path& path);
// WAL journal, NORMAL syncs, and the prefs table.
std::optional<OpenProblem> Configure(sqlite3* db, const std::filesystem::path& path);
// A read-only connection for a file we may read but not write.
std::optional<OpenProblem> ConnectReadOnly(const std::filesystem::path& path, DbGuard& guard);
// Renames the file and its companions, all or nothing; the new name, or nullopt and `failure`.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path, std::string& failure);
// An empty view may carry a null pointer, which SQLite would store as NULL instead of "".
void BindText(sqlite3_stmt* stmt, int index, std::string_view text);

} // namespace sqlite_file
