// The preference store on disk: one SQLite file, WAL, every set its own transaction.
#pragma once
#include "platform/PrefsStore.h"
#include <filesystem>

struct sqlite3;
struct sqlite3_stmt;

class SqlitePrefs : public PrefsStore {
public:
    // Opens (creating when absent) the store at `path`. A file that is not a readable store is
    // renamed aside with a ".corrupt-<time>" suffix and a fresh store is started; the log says so.
    // Returns nullptr only when no store can be opened there at all (the caller falls back).
    static std::unique_ptr<SqlitePrefs> Open(const std::filesystem::path& path);
    // Opens the store, or an in-memory one with an error line when the file cannot be used.
    static std::unique_ptr<PrefsStore> OpenOrMemory(const std::filesystem::path& path);
    ~SqlitePrefs() override;

    int GetInt(std::string_view key, int defaultValue) override;
    void SetInt(std::string_view key, int value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue) override;
    using PrefsStore::GetString;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) override;

private:
    SqlitePrefs(sqlite3* db, std::filesystem::path path);
    bool PrepareStatements();
    sqlite3_stmt* FindValue(std::string_view key);
    void Upsert(std::string_view key);
    void CheckFileStillThere();

    sqlite3* db = nullptr;
    sqlite3_stmt* selectStmt = nullptr;
    sqlite3_stmt* upsertStmt = nullptr;
    std::filesystem::path path;
    bool reportedMoved = false;
};
