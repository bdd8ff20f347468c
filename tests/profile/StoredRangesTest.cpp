// Every number the profile keeps, stored out of range in a real file as an editor or a damaged
// disk could leave it, then read: a level, experience, count or score out of range reads as its
// default, and the next addition counts on from that default.
#include "profile/Setting.h"
#include "profile/Statistics.h"
#include "store/MemoryPrefs.h"
#include "store/PrefsStore.h"
#include "store/sqlite/SqlitePrefs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace {

// The prefs table with one row, written by SQLite itself: `sqlValue` is an SQL literal.
void WriteRow(const std::filesystem::path& file, const std::string& key, const std::string& sqlValue) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    const std::string sql = "PRAGMA journal_mode=WAL;"
                            "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value);"
                            "INSERT OR REPLACE INTO prefs VALUES('" + key + "', " + sqlValue + ");";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
}

struct Number {
    const char* key;
    std::function<int64_t()> read;
    std::function<void()> addOne;   // the game's own addition of one (or a raise to one)
    int64_t fallback;
};

int64_t Stat(int Statistics::Values::*member) { return Statistics::Get().*member; }

const Number Numbers[] = {
    {"Setting_KeyCurLv", [] { return Setting::GetCurLv(); }, nullptr, 1},
    {"Setting_KeyCurLvExp", [] { return Setting::GetCurLvExp(); }, nullptr, 0},
    {"Setting_KeyPlayCount", [] { return Setting::GetPlayCount(); }, Setting::IncreasePlayCount, 0},
    {"Statistics_KeyGamesPlayed", [] { return Stat(&Statistics::Values::gamesPlayed); },
     [] { Statistics::RecordGameEnd(0); }, 0},
    {"Statistics_KeyTotalMoves", [] { return Stat(&Statistics::Values::totalMoves); },
     [] { Statistics::RecordMove(1, 1); }, 0},
    {"Statistics_KeyLongestChain", [] { return Stat(&Statistics::Values::longestChain); },
     [] { Statistics::RecordMove(1, 0); }, 0},
    {"Statistics_KeyBiggestBlock", [] { return Stat(&Statistics::Values::biggestBlock); },
     [] { Statistics::RecordBlock(1); }, 0},
    {"Statistics_KeyCoinsEarned", [] { return Stat(&Statistics::Values::coinsEarned); },
     [] { Statistics::AddCoinsEarned(1); }, 0},
    {"Statistics_KeyItemsUsed", [] { return Stat(&Statistics::Values::itemsUsed); }, Statistics::AddItemUsed, 0},
    {"Statistics_KeyContinuesUsed", [] { return Stat(&Statistics::Values::continuesUsed); },
     Statistics::AddContinueUsed, 0},
    {"Statistics_KeyPlaySeconds", [] { return Stat(&Statistics::Values::playSeconds); },
     [] { Statistics::AddPlaySeconds(1); }, 0},
};

// Stored values outside every range above, and what each must read as.
struct Stored {
    std::string sql;
    const char* what;
};
const Stored OutOfRange[] = {
    {"-1", "negative"},
    {"-2147483648", "the lowest 32-bit integer"},
    {"5000000000", "above 32 bits"},
    {"-5000000000", "below 32 bits"},
    {"'12'", "a number as text"},
    {"1.5", "a real"},
    {"NULL", "null"},
};

class StoredRangesTest : public ::testing::Test {
protected:
    void TearDown() override { Prefs::Install(std::make_unique<MemoryPrefs>()); }
    void Open() {
        auto store = SqlitePrefs::Open(file);
        ASSERT_TRUE(store);
        Prefs::Install(std::move(store));
    }
    void Reset() {
        Prefs::Install(std::make_unique<MemoryPrefs>());
        std::filesystem::remove(file);
        std::filesystem::remove(file.string() + "-wal");
        std::filesystem::remove(file.string() + "-shm");
    }

    TempDir dir;
    const std::filesystem::path file = dir / "prefs.sqlite";
};

TEST_F(StoredRangesTest, EveryStoredNumberOutOfRangeReadsAsItsDefaultAndCountsOnFromIt) {
    for (const Number& n : Numbers) {
        for (const Stored& s : OutOfRange) {
            SCOPED_TRACE(std::string(n.key) + " stored as " + s.what + " (" + s.sql + ")");
            Reset();
            WriteRow(file, n.key, s.sql);
            Open();
            EXPECT_EQ(n.read(), n.fallback);
            if (!n.addOne) continue;
            n.addOne();
            EXPECT_EQ(n.read(), std::max<int64_t>(n.fallback + 1, 1));
        }
    }
}

// The ends of the ranges the profile's own numbers have: a level from 1 to the top level,
// experience up to a level's requirement, counts from 0.
TEST_F(StoredRangesTest, TheEndsOfEachRangeAreKeptAndOneBeyondReadsAsTheDefault) {
    struct Case {
        const char* key;
        int64_t stored;
        int64_t read;
    };
    const Case cases[] = {
        {"Setting_KeyCurLv", 0, 1},
        {"Setting_KeyCurLv", 1, 1},
        {"Setting_KeyCurLv", 2, 2},
        {"Setting_KeyCurLv", Setting::MaxLv, Setting::MaxLv},
        {"Setting_KeyCurLv", int64_t{Setting::MaxLv} + 1, 1},
        {"Setting_KeyCurLv", INT_MAX, 1},
        {"Setting_KeyCurLvExp", 0, 0},
        {"Setting_KeyCurLvExp", 1000, 1000},
        {"Setting_KeyCurLvExp", 1001, 0},
        {"Setting_KeyPlayCount", 0, 0},
        {"Setting_KeyPlayCount", INT_MAX, INT_MAX},
        {"Statistics_KeyGamesPlayed", INT_MAX, INT_MAX},
        {"Statistics_KeyPlaySeconds", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " stored as " + std::to_string(c.stored));
        Reset();
        WriteRow(file, c.key, std::to_string(c.stored));
        Open();
        const Number* number = nullptr;
        for (const Number& n : Numbers)
            if (std::string(n.key) == c.key) number = &n;
        ASSERT_TRUE(number);
        EXPECT_EQ(number->read(), c.read);
    }
}

// The score record is 64-bit decimal text; the total score behind the average likewise.
TEST_F(StoredRangesTest, ScoresOutOfRangeReadAsZero) {
    struct Case {
        const char* key;
        const char* sql;
        std::function<int64_t()> read;
        int64_t expected;
    };
    const auto record = [] { return Setting::GetRecord(); };
    const auto average = [] { return Statistics::Get().averageScore; };
    const Case cases[] = {
        {"Setting_KeyRecord", "'-1'", record, 0},
        {"Setting_KeyRecord", "'9223372036854775808'", record, 0},
        {"Setting_KeyRecord", "'9223372036854775807'", record, INT64_MAX},
        {"Setting_KeyRecord", "12", record, 0},   // an integer, not the text it is kept as
        {"Statistics_KeyTotalScore", "'-10'", average, 0},
        {"Statistics_KeyTotalScore", "'99999999999999999999'", average, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " stored as " + c.sql);
        Reset();
        WriteRow(file, c.key, c.sql);
        WriteRow(file, "Statistics_KeyGamesPlayed", "1");
        Open();
        EXPECT_EQ(c.read(), c.expected);
    }
}

} // namespace
