// The profile over the preference store: defaults, the keys values are kept under, the 64-bit
// record kept as text, and the level experience rule.
#include "profile/Setting.h"

#include "os/Log.h"
#include "store/MemoryPrefs.h"
#include "store/PrefsStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>

class SettingTest : public ::testing::Test {
protected:
    // A new store for each test, so no value reaches the next one.
    void SetUp() override { Prefs::Install(std::make_unique<MemoryPrefs>()); }
};

TEST_F(SettingTest, FreshInstallReadsTheDefaults) {
    EXPECT_EQ(Setting::GetRecord(), 0);
    EXPECT_EQ(Setting::GetPlayCount(), 0);
    EXPECT_EQ(Setting::GetCoin(), 0);
    EXPECT_EQ(Setting::GetThemeId(), 0);
    EXPECT_EQ(Setting::GetCurLv(), 1);
    EXPECT_EQ(Setting::GetCurLvExp(), 0);
    EXPECT_EQ(Setting::GetSavedGameData(), "");
    // Reading writes nothing.
    EXPECT_FALSE(Prefs::HasKey("Setting_KeyRecord"));
    // A getter that stored its default would make an untouched profile look like one that had been
    // set.
    EXPECT_FALSE(Prefs::HasKey("Setting_KeyCurLv"));
}

// The keys are spelled out as literals, so a changed key constant fails here instead of silently
// losing the values kept under the old name.
TEST_F(SettingTest, EachIntegerIsKeptUnderItsOwnKey) {
    struct Case {
        const char* key;
        std::function<void(int)> set;
        std::function<int()> get;
    };
    const Case cases[] = {
        {"Setting_KeyPlayCount", Setting::SetPlayCount, Setting::GetPlayCount},
        {"Setting_KeyCoin", Setting::SetCoin, Setting::GetCoin},
        {"Setting_KeyThemeId", Setting::SetThemeId, Setting::GetThemeId},
        {"Setting_KeyCurLv", Setting::SetCurLv, Setting::GetCurLv},
        {"Setting_KeyCurLvExp", Setting::SetCurLvExp, Setting::GetCurLvExp},
    };
    int value = 41;
    for (const Case& c : cases) {
        // Each row gets its own number, 42 to 46. If two setters shared a key, the later one would
        // overwrite the earlier, and the first row would no longer read 42 after the loop.
        ++value;
        c.set(value);
        EXPECT_EQ(Prefs::GetInt(c.key, -1), value) << c.key;
        EXPECT_EQ(c.get(), value) << c.key;
    }
    // No two setters share a key.
    EXPECT_EQ(Setting::GetPlayCount(), 42);
    EXPECT_EQ(Setting::GetCurLvExp(), 46);
}

TEST_F(SettingTest, CoinsCountUpAndMayBeSetNegative) {
    Setting::IncreaseCoin(1);
    EXPECT_EQ(Setting::GetCoin(), 1);
    Setting::IncreaseCoin(24);
    EXPECT_EQ(Setting::GetCoin(), 25);
    // Spending is not stopped at zero, and counting goes on from below it: -30 plus 5 is -25.
    Setting::SetCoin(-30);
    EXPECT_EQ(Setting::GetCoin(), -30);
    Setting::IncreaseCoin(5);
    EXPECT_EQ(Setting::GetCoin(), -25);
}

TEST_F(SettingTest, CountersStopAtTheEndOfTheirRange) {
    Setting::SetCoin(INT_MAX - 1);
    // Adding 25 to INT_MAX - 1 would overflow, which is undefined for a signed int, so the sum has
    // to stop at INT_MAX.
    Setting::IncreaseCoin(25);
    EXPECT_EQ(Setting::GetCoin(), INT_MAX);
    Setting::SetPlayCount(INT_MAX);
    Setting::IncreasePlayCount();
    EXPECT_EQ(Setting::GetPlayCount(), INT_MAX);
}

TEST_F(SettingTest, PlayCountIncreasesByOne) {
    Setting::IncreasePlayCount();
    Setting::IncreasePlayCount();
    EXPECT_EQ(Setting::GetPlayCount(), 2);
}

TEST_F(SettingTest, RecordIsSixtyFourBitDecimalText) {
    // The first value is one above the largest 32-bit int, so keeping the record as an integer
    // preference would lose it.
    const int64_t cases[] = {
        2147483648LL, 5000000000LL, 0, std::numeric_limits<int64_t>::max(),
    };
    for (const int64_t record : cases) {
        Setting::SetRecord(record);
        EXPECT_EQ(Prefs::GetString("Setting_KeyRecord"), std::to_string(record));
        EXPECT_EQ(Setting::GetRecord(), record);
    }
}

// The whole text has to be one number in range: "12x" is not read as 12, and a value one too large
// is not clamped to the maximum.
TEST_F(SettingTest, RecordTextThatIsNotADecimalIntegerReadsAsZero) {
    const char* const cases[] = {
        "", "abc", "12x", " 12", "12 ", "1.5", "+", "-", "0x10",
        "9223372036854775808",    // one above the largest 64-bit value
        "-9223372036854775809",
        "99999999999999999999999",
        "-7", "-9223372036854775808",   // no score is below 0
    };
    for (const char* text : cases) {
        // A new capture for each text, so the count below is one warning per read and not a
        // running total.
        ScopedLogCapture log;
        Prefs::SetString("Setting_KeyRecord", text);
        EXPECT_EQ(Setting::GetRecord(), 0) << '"' << text << '"';
        // ASSERT, because the next check reads the first line and needs it to exist.
        ASSERT_EQ(log.sink.lines.size(), 1u) << '"' << text << '"';
        EXPECT_EQ(log.sink.lines[0].level, LogLevel::Warning);
    }
    // A good record written afterwards replaces the bad text.
    Setting::SetRecord(12);
    EXPECT_EQ(Setting::GetRecord(), 12);
}

TEST_F(SettingTest, ExpForLvGrowsByThreeUpToAThousand) {
    // The rule is 297 + 3 * lv, at most 1000: level 234 gives 999, and level 235 would give 1002
    // and is cut to 1000. For INT_MAX the product does not fit an int, so the limit has to hold
    // without overflow.
    struct Case { int lv, exp; };
    const Case cases[] = {
        {1, 300}, {2, 303}, {234, 999}, {235, 1000}, {10000, 1000}, {INT_MAX, 1000}, {0, 297},
    };
    for (const Case& c : cases) EXPECT_EQ(Setting::GetExpForLv(c.lv), c.exp) << c.lv;
}

TEST_F(SettingTest, BoughtThemesAreFlagsUnderTheThemesKey) {
    EXPECT_EQ(Setting::GetBoughtThemeIdKey(0), "Setting_KeyBoughtThemeId_0");
    EXPECT_EQ(Setting::GetBoughtThemeIdKey(3), "Setting_KeyBoughtThemeId_3");
    EXPECT_EQ(Setting::GetBoughtThemeIdKey(12), "Setting_KeyBoughtThemeId_12");

    Setting::SetBoughtThemeId(3, true);
    EXPECT_EQ(Prefs::GetInt("Setting_KeyBoughtThemeId_3", -1), 1);
    // Taking a theme back stores 0 and leaves the key in place; the default -1 would show if it
    // were missing.
    Setting::SetBoughtThemeId(3, false);
    EXPECT_EQ(Prefs::GetInt("Setting_KeyBoughtThemeId_3", -1), 0);
    EXPECT_FALSE(Prefs::HasKey("Setting_KeyBoughtThemeId_0"));
}

TEST_F(SettingTest, SavedGameIsTextAndEmptyClearsIt) {
    Setting::SetSavedGameData(R"({"score":12})");
    EXPECT_EQ(Prefs::GetString("Setting_KeySavedGameData"), R"({"score":12})");
    EXPECT_EQ(Setting::GetSavedGameData(), R"({"score":12})");
    // Reads back the same as a profile with no saved game, so a caller cannot tell the two apart
    // by the text.
    Setting::SetSavedGameData("");
    EXPECT_EQ(Setting::GetSavedGameData(), "");
}
