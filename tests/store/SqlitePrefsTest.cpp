// The on-disk store: its file format, reopening, damaged files and unusable places.
#include "os/Clock.h"
#include "os/Log.h"
#include "store/MemoryPrefs.h"
#include "store/sqlite/SqlitePrefs.h"
#include "support/CannotRun.h"
#include "support/ChildProcess.h"
#include "support/doubles/DyingPrefs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string. Checks that rely on this helper therefore
// compare with known content or first make sure that the result is not empty.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The stream closes when the function returns, so the bytes are written out before the caller
// opens the path. Old content is cut off, even when the new bytes are shorter.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A linear congruential generator: equal size and seed give equal bytes, so tests can build the
// expected content again instead of keeping it. The top byte is used because the low bits of such
// a generator repeat quickly. With seed 1 the first state is 1015568748, whose top byte is 60.
std::string Garbage(size_t size, uint32_t seed) {
    std::string bytes(size, '\0');
    uint32_t x = seed;
    for (char& c : bytes) {
        x = x * 1664525u + 1013904223u;
        c = static_cast<char>(x >> 24);
    }
    return bytes;
}

// Runs SQL on the file directly, as another tool would, and returns the first column of each row.
std::vector<std::string> RawQuery(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::vector<std::string> rows;
    if (sqlite3_open(path.string().c_str(), &db) == SQLITE_OK) {
        // Errors from the SQL are not reported; the rows are then missing, and the comparison in
        // the caller fails. A NULL in the first column becomes the text "NULL", since a string
        // cannot be built from a null pointer.
        sqlite3_exec(db, sql.c_str(), [](void* out, int, char** values, char**) {
            static_cast<std::vector<std::string>*>(out)->push_back(values[0] ? values[0] : "NULL");
            return 0;
        }, &rows, nullptr);
    }
    // The handle is closed on the failure path too, because SQLite usually hands one out even when
    // opening fails.
    sqlite3_close(db);
    return rows;
}

// A real store with enough rows to span many pages; closing checkpoints it into the main file.
void MakeRealStore(const fs::path& path, int keys) {
    auto store = SqlitePrefs::Open(path);
    // A fatal assertion leaves only this helper, not the test that called it. It also needs a
    // function that returns void.
    ASSERT_NE(store, nullptr);
    // Values are 200 equal letters that cycle through the alphabet, so key0 holds 'a', key1 holds
    // 'b' and key26 holds 'a' again. Other tests rely on the content of key1.
    for (int i = 0; i < keys; ++i) store->SetString("key" + std::to_string(i), std::string(200, char('a' + i % 26)));
}

std::vector<fs::path> AsideFiles(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // A moved store may bring companion files along. They are skipped so that one damaged
        // store counts as one entry, and the result is sorted because directory order is
        // unspecified.
        const bool companion = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
        if (name.find(".corrupt-") != std::string::npos && !companion) found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Holds the clock still for one scope, so that the time stamp in the name of a moved file is
// known. The destructor frees it even when an assertion leaves the test early.
class FixedClock {
public:
    explicit FixedClock(int64_t ticks) { Clock::Fix(ticks); }
    ~FixedClock() { Clock::Unfix(); }
};

} // namespace

TEST(SqlitePrefs, ValuesSurviveReopenInTheDocumentedFileFormat) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite";
    {
        auto store = SqlitePrefs::Open(file);
        ASSERT_NE(store, nullptr);
        store->SetInt("Setting_KeyRecord", 1234);
        store->SetString("Setting_KeySavedGameData", "{\"score\":5}");
        // The journal mode is recorded in the database file, so a second connection sees what the
        // store chose. This runs while the store is still open, which also shows that another
        // reader is not locked out.
        EXPECT_EQ(RawQuery(file, "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    }
    // SQLite keeps the text of the CREATE statement, so this comparison is literal: even a changed
    // space or column order in the schema would fail here.
    EXPECT_EQ(RawQuery(file, "SELECT sql FROM sqlite_schema WHERE type = 'table'"),
              std::vector<std::string>{"CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value)"});
    // The value column has no declared type, so SQLite converts nothing on insert and typeof shows
    // what the store really bound. An integer written as text would show up here.
    EXPECT_EQ(RawQuery(file, "SELECT key || '=' || typeof(value) FROM prefs ORDER BY key"),
              (std::vector<std::string>{"Setting_KeyRecord=integer", "Setting_KeySavedGameData=text"}));

    auto reopened = SqlitePrefs::Open(file);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetInt("Setting_KeyRecord", 0), 1234);
    EXPECT_EQ(reopened->GetString("Setting_KeySavedGameData"), "{\"score\":5}");
    EXPECT_TRUE(AsideFiles(dir.Path()).empty());
}

TEST(SqlitePrefs, CreatesMissingFolders) {
    TempDir dir;
    const fs::path file = dir / "a" / "b" / "prefs.sqlite";
    auto store = SqlitePrefs::Open(file);
    ASSERT_NE(store, nullptr);
    store->SetInt("x", 1);
    EXPECT_TRUE(fs::is_regular_file(file));
}

TEST(SqlitePrefs, ValuesOfOtherTypesFromOtherToolsReadAsDefaults) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite";
    // 4294967296 is 2 to the power of 32, one step beyond 32 bits. Cut down to an int it would
    // read as 0, so the default -7 proves that the range is checked.
    RawQuery(file, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value);"
                   "INSERT INTO prefs VALUES('real', 2.5), ('blob', x'0102'), ('null', NULL), ('huge', 4294967296), ('int', 3)");
    ScopedLogCapture capture;
    auto store = SqlitePrefs::Open(file);
    ASSERT_NE(store, nullptr);
    for (const char* key : {"real", "blob", "null", "huge"}) {
        EXPECT_EQ(store->GetInt(key, -7), -7) << key;
        EXPECT_EQ(store->GetString(key, "d"), "d") << key;
        // The key exists although neither typed read accepts its value: HasKey asks for the row,
        // not for a usable type.
        EXPECT_TRUE(store->HasKey(key)) << key;
    }
    EXPECT_EQ(store->GetInt("int", 0), 3);
    EXPECT_TRUE(capture.sink.lines.empty());
}

TEST(SqlitePrefs, AHotJournalOfAKilledWriterIsRolledBackNotMovedAside) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite";
    // A writer in rollback-journal mode dies mid-transaction with pages already on disk.
    const int result = RunInChild([&] {
        sqlite3* db = nullptr;
        if (sqlite3_open(file.string().c_str(), &db) != SQLITE_OK) return 1;
        // The recursive query makes 300 rows, key0 to key299, of 200 letters each. A cache of one
        // page forces changed pages into the file before the commit, while the journal keeps the
        // originals. With a large cache the update could stay in memory and leave nothing to roll
        // back.
        const char* sql =
            "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value);"
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 299)"
            "  INSERT INTO prefs SELECT 'key' || i, printf('%.200c', 'a') FROM n;"
            "PRAGMA cache_size = 1; BEGIN; UPDATE prefs SET value = 'changed';";
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) return 2;
        return 0;   // leaves without closing: the journal stays hot
    });
    ASSERT_EQ(result, 0);
    // Proves the setup before the store is opened: without a journal that has content, the test
    // would pass without any rollback.
    ASSERT_GT(fs::file_size(dir / "prefs.sqlite-journal"), 0u);

    ScopedLogCapture capture;
    auto store = SqlitePrefs::Open(file);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(capture.sink.lines.empty()) << capture.sink.lines[0].text;
    EXPECT_TRUE(AsideFiles(dir.Path()).empty());
    // The old letters are back and not "changed", so the unfinished update was undone from the
    // journal.
    EXPECT_EQ(store->GetString("key7"), std::string(200, 'a'));
}

TEST(SqlitePrefs, AnEmptyFileIsAFreshStoreNotADamagedOne) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite";
    // SQLite takes a file of zero bytes for an empty database, so this must lead to a working
    // store, with no log line and nothing moved aside.
    WriteBytes(file, "");
    ScopedLogCapture capture;
    auto store = SqlitePrefs::Open(file);
    ASSERT_NE(store, nullptr);
    store->SetInt("x", 2);
    EXPECT_EQ(store->GetInt("x", 0), 2);
    EXPECT_TRUE(capture.sink.lines.empty());
    EXPECT_TRUE(AsideFiles(dir.Path()).empty());
}

namespace {

// One kind of damage: the function is given the path at which the store will be opened and puts
// something unusable there, be it a file or a directory.
struct DamagedCase {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* problem;   // part of the reason the log must give
};

void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class SqlitePrefsDamaged : public testing::TestWithParam<DamagedCase> {};

} // namespace

TEST_P(SqlitePrefsDamaged, IsMovedAsideWholeAndAFreshStoreStarts) {
    const DamagedCase& damaged = GetParam();
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite";
    damaged.make(file);
    // Kind and content are noted before Open, because afterwards a fresh store stands at this path
    // and the damaged one has another name.
    const bool wasDirectory = fs::is_directory(file);
    const std::string before = wasDirectory ? "" : ReadBytes(file);
    // The fixed time of 5 March 2024, 14:07:30 UTC becomes the suffix 20240305T140730Z expected
    // below. It is set before Open, which picks the name.
    const FixedClock clock(Clock::TicksFromUtc(2024, 3, 5, 14, 7, 30));

    ScopedLogCapture capture;
    auto store = SqlitePrefs::Open(file);
    ASSERT_NE(store, nullptr);

    const fs::path aside = dir / "prefs.sqlite.corrupt-20240305T140730Z";
    EXPECT_EQ(AsideFiles(dir.Path()), std::vector<fs::path>{aside});
    if (wasDirectory) {
        EXPECT_TRUE(fs::is_regular_file(aside / "inside.txt"));
    } else {
        EXPECT_TRUE(ReadBytes(aside) == before) << "the moved file lost bytes";
    }
    // Exactly one line may be logged for the whole recovery, and it must carry the old path, the
    // new path and the reason, so that a player can find the data again.
    ASSERT_EQ(capture.sink.lines.size(), 1u);
    const MemoryLogSink::Line& line = capture.sink.lines[0];
    EXPECT_EQ(line.level, LogLevel::Error);
    EXPECT_NE(line.text.find(file.string()), std::string::npos) << line.text;
    EXPECT_NE(line.text.find(aside.string()), std::string::npos) << line.text;
    EXPECT_NE(line.text.find(damaged.problem), std::string::npos) << line.text;

    store->SetInt("Setting_KeyCoin", 30);
    // Closes the fresh store before it is opened again. The value must then come from the file,
    // which shows that the replacement is no store in memory.
    store.reset();
    auto reopened = SqlitePrefs::Open(file);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetInt("Setting_KeyCoin", 0), 30);
    EXPECT_EQ(AsideFiles(dir.Path()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Files, SqlitePrefsDamaged, testing::Values(
    DamagedCase{"Garbage", [](const fs::path& p) { WriteBytes(p, Garbage(8192, 1)); }, "file is not a database"},
    DamagedCase{"ShortText", [](const fs::path& p) { WriteBytes(p, "my saved coins: 100\n"); }, "file is not a database"},
    DamagedCase{"HeaderThenGarbage", [](const fs::path& p) {
        // The explicit length 16 keeps the zero byte that ends the SQLite header string. With 4080
        // bytes of noise the file has 4096, so it starts like a database and fails only on what
        // follows.
        WriteBytes(p, std::string("SQLite format 3\0", 16) + Garbage(4080, 2));
    }, "not a readable store"},
    DamagedCase{"TruncatedRealStore", [](const fs::path& p) {
        // The values alone take 300 * 200 = 60000 bytes, so half of the file cuts away many pages
        // while the header stays whole.
        MakeRealStore(p, 300);
        fs::resize_file(p, fs::file_size(p) / 2);
    }, "malformed"},
    DamagedCase{"OverwrittenPages", [](const fs::path& p) {
        MakeRealStore(p, 300);
        std::string bytes = ReadBytes(p);
        const std::string noise = Garbage(4096, 3);
        // Replaces as many bytes as it removes, so the size stays the same and the header is
        // intact. Only the content in the middle is wrong, which a look at the start of the file
        // would miss.
        bytes.replace(bytes.size() / 2, noise.size(), noise);
        WriteBytes(p, bytes);
    }, "not a readable store"},
    DamagedCase{"OtherTable", [](const fs::path& p) {
        // This is a sound database that belongs to something else, so it is the check of the
        // schema, not of the file, that has to refuse it.
        RawQuery(p, "CREATE TABLE scores(name TEXT, points INTEGER)");
    }, "wrong schema"},
    DamagedCase{"PrefsWithOtherColumns", [](const fs::path& p) {
        RawQuery(p, "CREATE TABLE prefs(name TEXT, value, extra)");
    }, "wrong schema"},
    DamagedCase{"DirectoryInItsPlace", [](const fs::path& p) {
        fs::create_directory(p);
        WriteBytes(p / "inside.txt", "kept");
    }, "a directory is in its place"}),
    [](const testing::TestParamInfo<DamagedCase>& param) { return std::string(param.param.name); });

TEST(SqlitePrefs, WalAndShmMoveAsideUntouchedWithTheDamagedFile) {
    // A copy taken while a store is open: its newest sets live only in the -wal.
    TempDir live;
    MakeRealStore(live / "prefs.sqlite", 300);
    auto writer = SqlitePrefs::Open(live / "prefs.sqlite");
    ASSERT_NE(writer, nullptr);
    writer->SetInt("recent", 5);
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite";
    // The copy is made while the writer is open, because closing the last connection would move
    // the -wal into the main file and delete it. Only after the copy may the writer go.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        fs::copy_file(live / (std::string("prefs.sqlite") + suffix), dir / (std::string("prefs.sqlite") + suffix));
    }
    writer.reset();
    std::string mainBytes = ReadBytes(file);
    const std::string noise = Garbage(8192, 4);
    mainBytes.replace(mainBytes.size() / 2, noise.size(), noise);
    WriteBytes(file, mainBytes);
    // Both contents are recorded before Open. The -wal must not be empty, or the comparison below
    // would prove nothing.
    const std::string walBytes = ReadBytes(dir / "prefs.sqlite-wal");
    ASSERT_FALSE(walBytes.empty());

    const FixedClock clock(Clock::TicksFromUtc(2024, 1, 2, 3, 4, 5));
    ScopedLogCapture capture;
    auto store = SqlitePrefs::Open(file);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(capture.sink.ContainsPart("is not a readable store"));
    // Checking must not have checkpointed the -wal into the damaged file, nor truncated it.
    const std::string aside = (dir / "prefs.sqlite.corrupt-20240102T030405Z").string();
    EXPECT_TRUE(ReadBytes(aside) == mainBytes) << "the damaged file changed before it moved";
    EXPECT_TRUE(ReadBytes(aside + "-wal") == walBytes) << "the -wal changed before it moved";
    // The -shm is only SQLite's index of the -wal and may be rebuilt; it must still move.
    EXPECT_TRUE(fs::exists(aside + "-shm"));
    // The fresh store must not pick up the old -wal: a log left beside the new file could bring
    // back sets of the damaged one.
    EXPECT_FALSE(store->HasKey("recent"));
    store->SetInt("a", 1);
    EXPECT_EQ(store->GetInt("a", 0), 1);
}

TEST(SqlitePrefs, TakenAsideNamesGetANumber) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite";
    const FixedClock clock(Clock::TicksFromUtc(2024, 3, 5, 14, 7, 30));
    ScopedLogCapture capture;
    // With the clock fixed, the rounds compete for the same name: round 0 gets the plain one,
    // round 1 gets -2 and round 2 gets -3. Each Open returns a temporary store that closes at
    // once, so the next round can overwrite the file.
    for (uint32_t round = 0; round < 3; ++round) {
        WriteBytes(file, Garbage(1000, round));
        ASSERT_NE(SqlitePrefs::Open(file), nullptr);
    }
    // A free main name whose -wal is taken counts as taken too.
    WriteBytes(dir / "prefs.sqlite.corrupt-20240305T140730Z-4-wal", "other");
    WriteBytes(file, Garbage(1000, 9));
    ASSERT_NE(SqlitePrefs::Open(file), nullptr);

    const std::string base = (dir / "prefs.sqlite.corrupt-20240305T140730Z").string();
    // The last file skips -4, whose -wal name is occupied, and becomes -5. Had it taken -4, moving
    // its own companion could have hit the foreign file.
    EXPECT_EQ(AsideFiles(dir.Path()), (std::vector<fs::path>{base, base + "-2", base + "-3", base + "-5"}));
    EXPECT_TRUE(ReadBytes(base + "-2") == Garbage(1000, 1));
    EXPECT_TRUE(ReadBytes(base + "-5") == Garbage(1000, 9));
}

TEST(SqlitePrefs, AFolderThatCannotHoldAFileFallsBackToMemory) {
    TempDir dir;
    WriteBytes(dir / "not-a-folder", "x");
    // The parent is a regular file, so no folder can be made there. Unlike missing permissions,
    // this stops root as well, so the test needs no change of user.
    const fs::path file = dir / "not-a-folder" / "prefs.sqlite";
    ScopedLogCapture capture;
    EXPECT_EQ(SqlitePrefs::Open(file), nullptr);
    // Drops the lines of the first Open, so that the checks below see only what OpenOrMemory logs.
    capture.sink.Clear();

    std::unique_ptr<PrefsStore> store = SqlitePrefs::OpenOrMemory(file);
    ASSERT_NE(dynamic_cast<MemoryPrefs*>(store.get()), nullptr);
    store->SetInt("k", 3);
    EXPECT_EQ(store->GetInt("k", 0), 3);
    EXPECT_TRUE(capture.sink.ContainsPart("the game runs on an in-memory store and progress will not be kept"));
    for (const auto& line : capture.sink.lines) {
        EXPECT_EQ(line.level, LogLevel::Error);
        EXPECT_NE(line.text.find(file.string()), std::string::npos) << line.text;
    }
    EXPECT_EQ(ReadBytes(dir / "not-a-folder"), "x");
}

TEST(SqlitePrefs, AFileWithoutReadPermissionIsLeftAloneAndTheGameRunsOnMemory) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite";
    MakeRealStore(file, 3);
    // Read before the permissions go, since afterwards an ordinary user could not read the bytes
    // to compare.
    const std::string before = ReadBytes(file);
    fs::permissions(file, fs::perms::none);
    // The child runs as "nobody" when we are root, so it needs the folder for itself.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(dir.Path().c_str(), NobodyId, NobodyId), 0);
    }

    // The checks run in a child process, where a failed expectation would not reach this test.
    // Each step therefore returns its own number, and 0 means that they passed.
    const int result = RunUnprivileged([&] {
        if (::access(dir.Path().c_str(), W_OK | X_OK) != 0) return CannotDropPrivileges;
        // If the file can still be read, the permissions do not bind this user and the case would
        // test nothing. It is then reported as not run instead of passed or failed.
        if (::access(file.c_str(), R_OK) == 0) return CannotDropPrivileges;
        ScopedLogCapture capture;
        if (SqlitePrefs::Open(file) != nullptr) return 1;
        // Unreadable must not be taken for damaged: a file that is merely closed to this user has
        // to stay where it is, with its name and content.
        if (capture.sink.ContainsPart("is not a readable store")) return 2;
        if (!capture.sink.ContainsPart("the file is left as it is")) return 3;
        std::unique_ptr<PrefsStore> store = SqlitePrefs::OpenOrMemory(file);
        if (!dynamic_cast<MemoryPrefs*>(store.get())) return 4;
        if (store->Trouble().empty()) return 5;   // the player is told
        store->SetInt("fresh", 1);
        return store->GetInt("fresh", 0) == 1 ? 0 : 6;
    });
    if (result == CannotDropPrivileges)
        return CannotRun("a file without read permission, as an ordinary user (nobody) that its permissions bind");
    ASSERT_EQ(result, 0);
    EXPECT_TRUE(AsideFiles(dir.Path()).empty()) << "a sound file was moved aside";
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(ReadBytes(file) == before) << "the file changed";
}

// A sound store we may read but not write: the player sees their profile, this run's changes
// live in memory, nothing on disk changes and the store says why progress is not kept.
TEST(SqlitePrefs, AStoreThatCannotBeWrittenOpensReadOnly) {
    const std::pair<const char*, bool> cases[] = {{"read-only file", false}, {"read-only folder", true}};
    std::string notRun;   // every case is tried; those that cannot run are named at the end
    for (const auto& [name, lockFolder] : cases) {
        SCOPED_TRACE(name);
        TempDir dir;
        const fs::path file = dir / "prefs.sqlite";
        MakeRealStore(file, 3);
        const std::string before = ReadBytes(file);
        const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
        const fs::perms exec = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
        fs::permissions(file, readOnly);
        // The file is read-only in both cases. Here the folder is closed for writing too; in the
        // other case root hands the folder to the ordinary user, so that the file alone is what
        // blocks the write.
        if (lockFolder) {
            fs::permissions(dir.Path(), readOnly | exec);
        } else if (::geteuid() == 0) {
            ASSERT_EQ(::chown(dir.Path().c_str(), NobodyId, NobodyId), 0);
        }

        const int result = RunUnprivileged([&] {
            // The case needs a file that can be read but not written. Root, for instance, may
            // write despite the permission bits, and the case then counts as not run.
            if (::access(file.c_str(), R_OK) != 0 || ::access(file.c_str(), W_OK) == 0) return CannotDropPrivileges;
            ScopedLogCapture capture;
            std::unique_ptr<SqlitePrefs> store = SqlitePrefs::Open(file);
            if (!store) return 1;
            if (!store->IsReadOnly() || store->Trouble().empty()) return 2;
            if (!capture.sink.ContainsPart("opened read-only")) return 3;
            // The second row holds 200 times 'b', so this shows that the saved profile is read
            // from the file and not replaced by an empty store.
            if (store->GetString("key1", "") != std::string(200, 'b')) return 4;
            store->SetString("key1", "changed");
            store->SetInt("coins", 7);
            {
                // Batches must also work on changes that live only in memory: abandoning this one
                // brings coins back to 7, the value set in this run, not to the absent state of
                // the file.
                PrefsBatch batch(*store);
                store->SetInt("coins", 8);
                batch.Abandon();
            }
            if (store->GetString("key1", "") != "changed" || store->GetInt("coins", 0) != 7) return 5;
            return 0;
        });
        // Gives the owner full access again before the checks below list the folder, and so that
        // it can be removed at the end.
        fs::permissions(dir.Path(), fs::perms::owner_all);
        if (result == CannotDropPrivileges) {
            notRun += std::string(notRun.empty() ? "" : ", ") + name;
            continue;
        }
        EXPECT_EQ(result, 0);
        EXPECT_TRUE(ReadBytes(file) == before) << "the file changed";
        EXPECT_TRUE(AsideFiles(dir.Path()).empty());
    }
    if (!notRun.empty()) CannotRun("opening read-only as an ordinary user (nobody) that the permissions bind: " + notRun);
}

TEST(SqlitePrefs, ADamagedFileInAFolderThatCannotBeWrittenStaysAndTheGameRunsOnMemory) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite";
    WriteBytes(file, Garbage(4096, 5));
    // Nobody may write the folder, so the damaged file can neither be renamed nor replaced. Open
    // has to give up, and the game continues in memory.
    fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const int result = RunUnprivileged([&] {
        if (::access(dir.Path().c_str(), X_OK) != 0) return CannotDropPrivileges;
        if (::access(dir.Path().c_str(), W_OK) == 0) return CannotDropPrivileges;
        ScopedLogCapture capture;
        if (SqlitePrefs::Open(file) != nullptr) return 1;
        std::unique_ptr<PrefsStore> store = SqlitePrefs::OpenOrMemory(file);
        if (!dynamic_cast<MemoryPrefs*>(store.get())) return 2;
        if (!capture.sink.ContainsPart("progress will not be kept")) return 3;
        return 0;
    });
    fs::permissions(dir.Path(), fs::perms::owner_all);
    if (result == CannotDropPrivileges)
        return CannotRun("a damaged file in a read-only folder, as an ordinary user (nobody) that its permissions bind");
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(ReadBytes(file) == Garbage(4096, 5)) << "the file changed";
    EXPECT_TRUE(AsideFiles(dir.Path()).empty());
}

// The process ends (as a kill would: no destructor, no commit) at each set of a batch in turn;
// the next open finds all of the batch or none of it.
TEST(SqlitePrefs, ABatchCutOffAtAnySetLeavesAllOrNone) {
    // Set 1 stands alone and sets 2 to 4 form the batch. Only four sets are made, so with 5 the
    // child ends normally, which is the control run in which the whole batch must be found.
    for (int death = 1; death <= 5; ++death) {
        SCOPED_TRACE("death at set " + std::to_string(death));
        TempDir dir;
        const fs::path file = dir / "prefs.sqlite";
        const int status = RunInChild([&] {
            auto real = SqlitePrefs::Open(file);
            if (!real) return 1;
            DyingPrefs store(std::move(real), death);
            store.SetInt("Setting_KeyCoin", 1000);   // set 1, on its own
            {
                PrefsBatch purchase(store);
                store.SetInt("Setting_KeyCoin", 0);
                store.SetInt("Setting_KeyBoughtThemeId_3", 1);
                store.SetString("Setting_KeySavedGameData", "{}");
            }
            return 0;
        });
        // The child either finishes with 0 or ends with the status of the staged death. Another
        // status, such as 1 for a store that did not open, would make the checks below
        // meaningless.
        ASSERT_TRUE(status == 0 || status == DyingPrefs::DiedStatus) << status;
        auto store = SqlitePrefs::Open(file);
        ASSERT_NE(store, nullptr);
        const bool all = store->GetInt("Setting_KeyCoin", -1) == 0 && store->GetInt("Setting_KeyBoughtThemeId_3", 0) == 1 &&
                         store->GetString("Setting_KeySavedGameData", "") == "{}";
        // At death 1 not even the lone set was kept, so coins are absent and read as -1. At deaths
        // 2 to 4 that set was kept and the batch was not, which leaves 1000.
        const bool none = !store->HasKey("Setting_KeyBoughtThemeId_3") && !store->HasKey("Setting_KeySavedGameData") &&
                          store->GetInt("Setting_KeyCoin", -1) == (death == 1 ? -1 : 1000);
        EXPECT_TRUE(death <= 4 ? none : all);
    }
}

TEST(SqlitePrefs, SetsAfterTheFileWasDeletedLogOnceAndKeepRunning) {
    TempDir dir;
    // The store gets a subfolder of its own, so it can be deleted whole while the temporary folder
    // stays for the cleanup.
    const fs::path folder = dir / "data";
    auto store = SqlitePrefs::Open(folder / "prefs.sqlite");
    ASSERT_NE(store, nullptr);
    store->SetInt("a", 1);
    fs::remove_all(folder);

    ScopedLogCapture capture;
    store->SetInt("b", 2);
    store->SetString("c", "text");
    EXPECT_EQ(store->GetInt("a", 0), 1);
    int reports = 0;
    for (const auto& line : capture.sink.lines) {
        EXPECT_EQ(line.level, LogLevel::Error);
        // Adds 1 for each line with this text. Two sets follow the deletion but one report is
        // expected, so a long game does not fill the log with the same message.
        reports += line.text.find("was moved or deleted") != std::string::npos;
    }
    EXPECT_EQ(reports, 1);
}

// A write the disk refuses (a file size limit stands in for a full disk) leaves the file as it
// was: a batch all or none, a lone set alone. The values wait in memory, where the game reads
// them, the store says so, and they reach the file with the next write once there is room.
TEST(SqlitePrefs, WritesTheDiskRefusesWaitInMemoryForTheNextWriteThatFits) {
    const std::string big(1024 * 1024, 'x');
    for (const bool inBatch : {false, true}) {
        for (const bool roomLater : {false, true}) {
            SCOPED_TRACE(std::string(inBatch ? "a batch" : "lone sets") + (roomLater ? ", room later" : ", no room"));
            TempDir dir;
            const fs::path file = dir / "prefs.sqlite";
            // The size limit and the ignored signal belong to a process, so they are set in a
            // child and end with it. This test then opens the file without a limit.
            const int result = RunInChild([&] {
                auto store = SqlitePrefs::Open(file);
                if (!store) return 1;
                store->SetInt("before", 1);
                // By default this signal kills a process that writes beyond the limit. Once it is
                // ignored, the write fails with an error, as it would on a full disk.
                std::signal(SIGXFSZ, SIG_IGN);
                rlimit unlimited{};
                if (::getrlimit(RLIMIT_FSIZE, &unlimited) != 0) return 2;
                // Only the soft limit drops to 256 KiB, a quarter of the big text. The hard limit
                // stays as it was, because an ordinary user could not raise it again when room is
                // needed later.
                const rlimit limit{256 * 1024, unlimited.rlim_max};
                if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
                ScopedLogCapture capture;
                {
                    // The optional lets both variants share one block. If a batch was made, it
                    // ends at the closing brace, so its commit is tried before the checks below.
                    std::optional<PrefsBatch> batch;
                    if (inBatch) batch.emplace(*store);
                    store->SetInt("small", 1);
                    store->SetString("big", big);
                    store->SetInt("after", 2);
                }
                if (!capture.sink.ContainsPart("could not be kept")) return 3;
                if (!store->WritesFailing() || store->Trouble().empty()) return 4;
                // The game must read its newest values even though the disk refused them,
                // including those set after the big text.
                if (store->GetInt("small", 0) != 1 || store->GetString("big") != big || store->GetInt("after", 0) != 2) return 5;
                if (!roomLater) return 0;
                if (::setrlimit(RLIMIT_FSIZE, &unlimited) != 0) return 2;
                // This small write is what carries the waiting values along: after it nothing is
                // left unkept, and the store no longer reports trouble.
                store->SetInt("later", 3);
                if (store->WritesFailing() || !store->Trouble().empty() || store->UnkeptCount() != 0) return 6;
                return 0;
            });
            ASSERT_EQ(result, 0);
            auto store = SqlitePrefs::Open(file);
            ASSERT_NE(store, nullptr);
            EXPECT_EQ(store->GetInt("before", 0), 1);
            // Alone, "small" was written before the big text failed, so it is in the file either
            // way. In a batch it shares the fate of the big text and is there only once room was
            // made.
            EXPECT_EQ(store->HasKey("small"), roomLater || !inBatch);
            EXPECT_EQ(store->HasKey("big"), roomLater);
            // Although it would fit, a set made after a refused one waits as well, and without
            // room later it is not in the file.
            EXPECT_EQ(store->HasKey("after"), roomLater);
            if (roomLater) {
                EXPECT_EQ(store->GetString("big"), big);
                EXPECT_EQ(store->GetInt("after", 0), 2);
                EXPECT_EQ(store->GetInt("later", 0), 3);
            }
        }
    }
}

// An abandoned batch is an event that did not happen: nothing of it waits for a later write.
TEST(SqlitePrefs, AnAbandonedBatchLeavesNothingInMemoryEither) {
    TempDir dir;
    auto store = SqlitePrefs::Open(dir / "prefs.sqlite");
    ASSERT_NE(store, nullptr);
    {
        PrefsBatch batch(*store);
        store->SetInt("a", 1);
        batch.Abandon();
        // A set made after Abandon but inside the same scope is dropped too, so neither key exists
        // once the batch has ended.
        store->SetInt("b", 2);
    }
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("b"));
    // Counts the values that wait for a later write. If the abandoned sets were still among them,
    // the next successful write would store them after all.
    EXPECT_EQ(store->UnkeptCount(), 0u);
    EXPECT_FALSE(store->WritesFailing());
}
