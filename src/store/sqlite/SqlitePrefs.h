// The preference store on disk: one SQLite file, WAL, every set its own transaction unless a
// batch groups them.
#pragma once
#include "store/MemoryPrefs.h"
#include "store/PrefsStore.h"
#include <filesystem>
#include <map>
#include <string>
#include <variant>
#include <vector>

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

    // BEGIN IMMEDIATE … COMMIT around the outermost batch; a lone set is a batch of one. A set
    // or read that fails inside it, SQLite leaving the transaction on its own, or an abandon,
    // turns the commit into a rollback: all of the batch or none of it in the file. What a
    // failed (not abandoned) batch set stays in memory, is read back from there, and goes to
    // the file with the next batch that is kept; Trouble() says so in the meantime.
    void BeginBatch() override;
    void CommitBatch() override;
    void AbandonBatch() override;

    bool IsReadOnly() const { return changesOfThisRun != nullptr; }
    // Keys set but not yet in the file because writing failed.
    std::size_t UnkeptCount() const { return unkept.size(); }

private:
    using Value = std::variant<int, std::string>;
    struct Staged { std::string key; Value value; };

    SqlitePrefs(sqlite3* db, std::filesystem::path path, bool readOnly);
    bool PrepareStatements();
    PrefsRead FindValue(std::string_view key, sqlite3_stmt*& row);
    // The value set in this batch or still unkept, if any: it is newer than the file's.
    const Value* InMemory(std::string_view key) const;
    void Set(std::string_view key, Value value);
    void Stage(std::string_view key, Value value);
    bool Upsert(std::string_view key, const Value& value);
    bool InTransaction();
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
    bool batchAbandoned = false;
    // The sets of the batch in progress, in order, one entry a key; the first `stagedCount`
    // are this batch's, the rest keep their buffers for the next.
    std::vector<Staged> staged;
    std::size_t stagedCount = 0;
    // Sets the file failed to keep, newest value a key.
    std::map<std::string, Value, std::less<>> unkept;
};
