// The preference store on disk: one SQLite file, WAL, every set its own transaction unless a
// batch groups them.
#pragma once
#include "store/MemoryPrefs.h"
#include "store/PrefsStore.h"
#include <filesystem>

struct sqlite3;
struct sqlite3_stmt;

class SqlitePrefs : public PrefsStore {
public:
    // Opens (creating when absent) the store at `path`. A damaged file (not a database, corrupt,
    // failing its check, the wrong schema) is renamed aside with a ".corrupt-<time>" suffix and
    // a fresh store is started; the log says so. A sound file that cannot be written is opened
    // read-only: this run's changes are kept in memory and Trouble() says so. Returns nullptr
    // when no store can be used there at all (the caller falls back); nothing is moved then.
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
    PrefsRead ReadInt(std::string_view key, int& out) override;
    PrefsRead ReadString(std::string_view key, std::string& out) override;

    // BEGIN IMMEDIATE … COMMIT around the outermost batch. A set that fails inside it, or an
    // abandon, turns the commit into a rollback: all of the batch or none of it.
    void BeginBatch() override;
    void CommitBatch() override;
    void AbandonBatch() override;

    bool IsReadOnly() const { return changesOfThisRun != nullptr; }

private:
    SqlitePrefs(sqlite3* db, std::filesystem::path path, bool readOnly);
    bool PrepareStatements();
    PrefsRead FindValue(std::string_view key, sqlite3_stmt*& row);
    void Upsert(std::string_view key);
    void CheckFileStillThere();
    bool Exec(const char* sql, const char* what);

    sqlite3* db = nullptr;
    sqlite3_stmt* selectStmt = nullptr;
    sqlite3_stmt* upsertStmt = nullptr;
    std::filesystem::path path;
    bool reportedMoved = false;
    // Read-only: the sets of this run, read before the file.
    std::unique_ptr<MemoryPrefs> changesOfThisRun;
    int batchDepth = 0;
    bool batchFailed = false;
};
