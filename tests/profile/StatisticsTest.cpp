// The player's statistics over the preference store: what a fresh and an existing profile read,
// how games, moves and records add up, and the JSON that --stats prints.
#include "profile/Statistics.h"

#include "store/MemoryPrefs.h"
#include "store/PrefsStore.h"
#include "profile/Setting.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

// Each test drives the static Statistics calls and reads the outcome back through Get, ToJson or
// GetTotalScore, with the installed Prefs store carrying the state between calls. The fixture
// installs a new MemoryPrefs before each test, so nothing counted in one test reaches the next.
// Some tests write raw values under the keys first, to start from a state that would be slow or
// impossible to reach by recording.
class StatisticsTest : public ::testing::Test {
protected:
    void SetUp() override { Prefs::Install(std::make_unique<MemoryPrefs>()); }
};

TEST_F(StatisticsTest, FreshProfileReadsZerosAndAnExistingOneStartsFromItsRecord) {
    EXPECT_EQ(Statistics::ToJson(Statistics::Get()),
              R"({"gamesPlayed":0,"bestScore":0,"averageScore":0,"totalMoves":0,"longestChain":0,)"
              R"("biggestBlock":0,"coinsEarned":0,"itemsUsed":0,"continuesUsed":0,"playSeconds":0,)"
              R"("dailyPlayed":0,"dailyStreak":0,"bestDailyStreak":0,"dailyBest":0})");
    Setting::SetRecord(5'000'000'000);   // a player from before statistics existed
    EXPECT_EQ(Statistics::Get().bestScore, 5'000'000'000);
    EXPECT_EQ(Statistics::Get().gamesPlayed, 0);
}

TEST_F(StatisticsTest, MovesKeepTheLongestChainAndBiggestBlock) {
    Statistics::RecordMove(3, 16);
    Statistics::RecordMove(9, 8);
    // The highs come from different moves, 9 from the second and 64 from this one, so each is kept
    // separately and the shorter chain of 2 must not replace 9.
    Statistics::RecordMove(2, 64);
    Statistics::RecordBlock(32);   // a doubled block below the best changes nothing
    const Statistics::Values v = Statistics::Get();
    EXPECT_EQ(v.totalMoves, 3);
    EXPECT_EQ(v.longestChain, 9);
    EXPECT_EQ(v.biggestBlock, 64);
    Statistics::RecordBlock(128);
    EXPECT_EQ(Statistics::Get().biggestBlock, 128);
}

TEST_F(StatisticsTest, AverageIsRoundedOverEndedGamesAndTheTotalIs64Bit) {
    Statistics::RecordGameEnd(10);
    Statistics::RecordGameEnd(11);
    EXPECT_EQ(Statistics::Get().averageScore, 11);   // 10.5 rounds up
    Statistics::RecordGameEnd(3'000'000'000);
    Statistics::RecordGameEnd(3'000'000'000);
    EXPECT_EQ(Statistics::GetTotalScore(), 6'000'000'021);
    EXPECT_EQ(Statistics::Get().gamesPlayed, 4);
    // 6,000,000,021 over 4 games is 1,500,000,005.25, which rounds down.
    EXPECT_EQ(Statistics::Get().averageScore, 1'500'000'005);
}

TEST_F(StatisticsTest, CountersStopAtTheTopAndIgnoreNothingToAdd) {
    // One below the top leaves room for 1 of the 25 coins; a plain int addition would overflow.
    Prefs::SetInt(Statistics::KeyCoinsEarned, INT_MAX - 1);
    Statistics::AddCoinsEarned(25);
    EXPECT_EQ(Statistics::Get().coinsEarned, INT_MAX);
    Statistics::AddPlaySeconds(0);
    Statistics::AddPlaySeconds(-5);
    // Checks the key because a stored 0 would read the same as none.
    EXPECT_FALSE(Prefs::HasKey(Statistics::KeyPlaySeconds));
    Statistics::AddItemUsed();
    Statistics::AddContinueUsed();
    Statistics::AddPlaySeconds(61);
    const Statistics::Values v = Statistics::Get();
    EXPECT_EQ(v.itemsUsed, 1);
    EXPECT_EQ(v.continuesUsed, 1);
    EXPECT_EQ(v.playSeconds, 61);
}

TEST_F(StatisticsTest, DamagedStoredValuesReadAsZero) {
    Prefs::SetString(Statistics::KeyTotalScore, "lots");
    Prefs::SetInt(Statistics::KeyGamesPlayed, -4);
    const Statistics::Values v = Statistics::Get();
    EXPECT_EQ(v.gamesPlayed, 0);
    EXPECT_EQ(v.averageScore, 0);
    Statistics::RecordGameEnd(7);
    // The unreadable total counts as 0, so 0 + 7 gives 7.
    EXPECT_EQ(Statistics::GetTotalScore(), 7);
}
