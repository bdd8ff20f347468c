// The on-disk preference store. Opening checks the file for real (a query, the integrity check
// and the schema) so a damaged file is found at start-up, moved aside whole and replaced by a
// fresh store; nothing is ever deleted. A sound file we may not write is read, never moved.
// Every set is one UPSERT in a transaction of its own, or one part of a batch's transaction;
// what a failed write did not keep waits in memory for the next one.
#include "store/sqlite/SqlitePrefs.h"

#include "os/Log.h"
#include "store/MemoryPrefs.h"
#include "store/sqlite/SqliteFile.h"
#include "text/Translation.h"

#include <sqlite3.h>

#include <limits>
#include <optional>
#include <string>
#include <system_error>

namespace fs = std::filesystem;
using namespace sqlite_file;


SqlitePrefs::SqlitePrefs(sqlite3* handle, fs::path file, bool readOnly) : db(handle), path(std::move(file)) {
    if (readOnly) changesOfThisRun = std::make_unique<MemoryPrefs>();
}

SqlitePrefs::~SqlitePrefs() {
    // A batch still open here belongs to an event that never finished: none of it is kept.
    if (db && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    // What earlier writes failed to keep gets one last try (the disk may have room again).
    if (db && batchDepth == 0 && !unkept.empty()) {
        BeginBatch();
        CommitBatch();
    }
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
    int rc = sqlite3_step(selectStmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        // One more try: a read that failed once (a busy moment, a passing I/O error) is worth
        // asking again before anything that rests on it is given up.
        sqlite3_reset(selectStmt);
        rc = sqlite3_step(selectStmt);
    }
    row = rc == SQLITE_ROW ? selectStmt : nullptr;
    if (rc == SQLITE_ROW) return PrefsRead::Found;
    if (rc == SQLITE_DONE) return PrefsRead::Absent;
    Log::Error("Preference store " + Quoted(path) + ": reading \"" + std::string(key) + "\" failed: " + Describe(db, rc));
    // What the batch goes on to write may rest on this read: none of it is kept in the file.
    if (batchDepth > 0) batchFailed = true;
    return PrefsRead::Failed;
}

const SqlitePrefs::Value* SqlitePrefs::InMemory(std::string_view key) const {
    for (std::size_t i = 0; i < stagedCount; ++i)
        if (staged[i].key == key) return &staged[i].value;
    const auto found = unkept.find(key);
    return found == unkept.end() ? nullptr : &found->second;
}

// SQLite ends a transaction by itself after some I/O and memory errors; the sets after that
// would each be committed alone, so the batch counts as failed from there.
bool SqlitePrefs::InTransaction() {
    if (!sqlite3_get_autocommit(db)) return true;
    if (!batchFailed) {
        Log::Error("Preference store " + Quoted(path) + ": the batch of changes was ended by an error; none of it is kept in the file");
        batchFailed = true;
    }
    return false;
}

bool SqlitePrefs::Upsert(std::string_view key, const Value& value) {
    const ResetOnExit reset(upsertStmt);
    BindText(upsertStmt, 1, key);
    if (const int* number = std::get_if<int>(&value)) sqlite3_bind_int64(upsertStmt, 2, *number);
    else BindText(upsertStmt, 2, std::get<std::string>(value));
    const int rc = sqlite3_step(upsertStmt);
    if (rc == SQLITE_DONE) return true;
    Log::Error("Preference store " + Quoted(path) + ": saving \"" + std::string(key) + "\" failed: " + Describe(db, rc));
    return false;
}

// Copies into an entry kept from an earlier batch where it can, so a move's batch allocates
// nothing once the game has run a while.
void SqlitePrefs::Stage(std::string_view key, Value value) {
    for (std::size_t i = 0; i < stagedCount; ++i) {
        if (staged[i].key != key) continue;
        staged[i].value = std::move(value);
        return;
    }
    if (stagedCount == staged.size()) staged.emplace_back();
    Staged& entry = staged[stagedCount++];
    if (entry.key != key) entry.key.assign(key);
    entry.value = std::move(value);
}

void SqlitePrefs::Set(std::string_view key, Value value) {
    const PrefsBatch lone(*this);   // a set outside a batch is a batch of one
    if (batchAbandoned) return;
    if (!batchFailed && InTransaction() && !Upsert(key, value)) batchFailed = true;
    Stage(key, std::move(value));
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
    if (const Value* held = InMemory(key)) {
        const int* number = std::get_if<int>(held);
        if (!number) return PrefsRead::Absent;
        out = *number;
        return PrefsRead::Found;
    }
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
    if (const Value* held = InMemory(key)) {
        const std::string* text = std::get_if<std::string>(held);
        if (!text) return PrefsRead::Absent;
        out = *text;
        return PrefsRead::Found;
    }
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
    Set(key, value);
}

void SqlitePrefs::SetString(std::string_view key, std::string_view value) {
    if (changesOfThisRun) return changesOfThisRun->SetString(key, value);
    // Into the text staged already, whose buffer serves again when it is big enough.
    for (std::size_t i = 0; batchDepth > 0 && i < stagedCount; ++i) {
        if (staged[i].key != key) continue;
        if (auto* text = std::get_if<std::string>(&staged[i].value)) {
            text->assign(value);
            const Value& held = staged[i].value;
            const PrefsBatch lone(*this);
            if (!batchAbandoned && !batchFailed && InTransaction() && !Upsert(key, held)) batchFailed = true;
            return;
        }
    }
    Set(key, std::string(value));
}

bool SqlitePrefs::HasKey(std::string_view key) {
    if (changesOfThisRun && changesOfThisRun->HasKey(key)) return true;
    if (InMemory(key)) return true;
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

// What earlier batches failed to keep goes in first, so this batch's sets come after it.
void SqlitePrefs::BeginBatch() {
    if (changesOfThisRun) return changesOfThisRun->BeginBatch();
    if (batchDepth++ > 0) return;
    stagedCount = 0;
    batchAbandoned = false;
    batchFailed = !Exec("BEGIN IMMEDIATE", "starting a batch of changes");
    for (auto it = unkept.begin(); !batchFailed && it != unkept.end(); ++it)
        if (!InTransaction() || !Upsert(it->first, it->second)) batchFailed = true;
}

void SqlitePrefs::AbandonBatch() {
    if (changesOfThisRun) return changesOfThisRun->AbandonBatch();
    if (batchDepth > 0) batchAbandoned = true;
}

void SqlitePrefs::CommitBatch() {
    if (changesOfThisRun) return changesOfThisRun->CommitBatch();
    if (batchDepth == 0 || --batchDepth > 0) return;
    const bool keep = !batchFailed && !batchAbandoned && InTransaction();
    if (keep && Exec("COMMIT", "keeping a batch of changes")) {
        unkept.clear();
        stagedCount = 0;
        batchFailed = false;
        NoteWriteKept(true);
        CheckFileStillThere();
        return;
    }
    // All or none: whatever part of the batch got written goes.
    if (!sqlite3_get_autocommit(db)) Exec("ROLLBACK", "undoing a batch of changes");
    if (!batchAbandoned) {
        // The player still sees these values: they stay in memory for the next batch.
        for (std::size_t i = 0; i < stagedCount; ++i) unkept.insert_or_assign(staged[i].key, staged[i].value);
        Log::Error("Preference store " + Quoted(path) + ": a batch of changes could not be kept; " +
                   std::to_string(unkept.size()) + " values wait in memory for the next write");
        NoteWriteKept(false);
    }
    stagedCount = 0;
    batchFailed = false;
    batchAbandoned = false;
}
