// One game that touches every statistic: a merge whose coins are still flying when the board
// settles, each item, a video's coins from the shop, a long pause, a continue after a video and
// the game over. The test keeps its own tally as it plays and checks every statistic and every
// member of the bot's game line against it.
#include "support/SceneHarness.h"
#include "support/TestBoards.h"

#include "driver/AutoPlayer.h"
#include "engine/Time.h"
#include "os/Json.h"
#include "profile/Setting.h"
#include "profile/Statistics.h"
#include "services/AdCtrl.h"
#include "services/SimulatedAdOverlay.h"
#include "view/PoolCtrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

namespace {

constexpr float PauseSeconds = 20;

struct Tally {
    int64_t score = 0;
    int moves = 0;
    int longestChain = 0;
    int biggestBlock = 0;
    int coinsEarned = 0;
    int itemsUsed = 0;
    int continuesUsed = 0;
    double notPlayed = 0;   // seconds behind the pause menu and between the end and the continue

    void Merge(int length, int merged) {
        score += length;
        ++moves;
        longestChain = std::max(longestChain, length);
        biggestBlock = std::max(biggestBlock, merged);
    }
};

class StatisticsWholeGameTest : public ::testing::Test {
protected:
    StatisticsWholeGameTest() : h(Options()) {}

    static SceneHarness::Options Options() {
        SceneHarness::Options o;
        o.seed = 3;
        // A tall screen: the coins' way to the counter takes longer than a move.
        o.screenHeight = 1600;
        o.beforeLoad = [] { Setting::SetCoin(1000); };   // bought, not earned
        return o;
    }

    bool Settled() const { return h.Board().GetGameState() == GameSate::WaittingInput; }
    void WaitForVideo() {
        ASSERT_TRUE(h.StepUntil([] { return AdCtrl::Instance->IsRewardedVideoAvaiable(); }, 5));
    }
    void CloseVideo() {
        ASSERT_TRUE(h.StepUntil([&] { return h.IsClickable(SimulatedAdOverlay::CloseButtonName); }, 1));
        const Vector2 at = h.UiCentre(SimulatedAdOverlay::CloseButtonName);
        h.PressAt(at);
        h.ReleaseAt(at);
    }
    // The chain along `row` from column 0, on a board of its own; waits until the board has
    // settled or the game has ended.
    void MergeAlongRow(ValueGrid grid, int row, int length, bool withCoins) {
        DataGrid data{};
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c) data[r][c] = BlockData(grid[r][c], withCoins && r == row && c < length);
        h.SetBoard(data);
        h.Press(row, 0);
        for (int c = 1; c < length; ++c) h.DragTo(row, c);
        h.Release();
        ASSERT_TRUE(h.StepUntil([&] { return Settled() || h.Board().GetGameState() == GameSate::GameOver; }, 3));
    }

    SceneHarness h;
    Tally tally;
};

TEST_F(StatisticsWholeGameTest, EveryStatisticAndEveryGameLineMemberAgreesWithTheTally) {
    const double start = Time::time();
    // The bot only writes the game's line here; it starts counting frames at its first look,
    // taken while the pointer is down so that it plans no move of its own.
    std::ostringstream line;
    AutoPlayer bot(1, line);
    h.Press(2, 2);
    bot.BeforeFrame();
    const uint64_t botStart = Time::frameCount();
    h.Release();

    // Three 16s with coins: the board settles while their coins, slowed, still fly to the
    // counter, and they are credited with the settled board.
    SlowCoins slow;
    ValueGrid grid = TestBoards::Playable();
    grid[4][0] = grid[4][1] = grid[4][2] = 16;
    MergeAlongRow(grid, 4, 3, true);
    tally.Merge(3, 32);
    tally.coinsEarned += 3;
    ASSERT_EQ(Setting::GetCoin(), 1003);
    const PoolCtrl& pools = *PoolCtrl::Instance;
    const auto flying = [&] { return pools.GetTotalCount(EntityType::CoinUI) - pools.GetAvaiableCount(EntityType::CoinUI); };
    ASSERT_GT(flying(), 0) << "the coins were meant to be flying at the settle";
    h.StepSeconds(2);
    ASSERT_EQ(flying(), 0) << "every coin landed";
    slow.Restore();
    ASSERT_EQ(h.TextOf("CoinText"), "1003");

    // Each item once.
    const int doubled = h.Values()[3][0];
    ASSERT_TRUE(h.Click("DoubleButton"));
    h.Tap(3, 0);
    ASSERT_TRUE(h.StepUntil([&] { return Settled(); }, 2));
    tally.biggestBlock = std::max(tally.biggestBlock, 2 * doubled);
    ASSERT_TRUE(h.Click("DestroyButton"));
    h.Tap(4, 4);
    ASSERT_TRUE(h.StepUntil([&] { return Settled(); }, 2));
    ASSERT_TRUE(h.Click("UndoButton"));
    ASSERT_TRUE(h.StepUntil([&] { return Settled(); }, 2));
    tally.itemsUsed += 3;

    // A video's coins from the shop.
    WaitForVideo();
    ASSERT_TRUE(h.Click("ShopButton"));
    h.StepSeconds(0.5f);
    const int coins = Setting::GetCoin();
    ASSERT_TRUE(h.Click("ShopVideoButton"));
    ASSERT_TRUE(h.StepUntil([&] { return Setting::GetCoin() != coins; }, 8));
    tally.coinsEarned += Setting::CoinByRewardedAds;
    CloseVideo();
    ASSERT_TRUE(h.StepUntil([&] { return !h.IsActive("MenuShop"); }, 2));

    // A known time behind the pause menu.
    ASSERT_TRUE(h.Click("PauseButton"));
    const double paused = Time::time();
    h.StepSeconds(PauseSeconds);
    ASSERT_TRUE(h.Click("ResumeButton"));
    ASSERT_TRUE(h.StepUntil([&] { return !h.IsActive("MenuPause"); }, 2));
    tally.notPlayed += Time::time() - paused;

    // The last move, a continue paid by a video, and the last move again.
    WaitForVideo();
    MergeAlongRow(TestBoards::LastMoveWithContinue(), 4, 2, false);
    ASSERT_FALSE(Settled());
    const double ended = Time::time();
    tally.Merge(2, 32);
    ASSERT_TRUE(h.StepUntil([&] { return h.IsClickable("WatchVideoButton"); }, 4));
    ASSERT_TRUE(h.Click("WatchVideoButton"));
    ASSERT_TRUE(h.StepUntil([&] { return h.Board().DidUseContinue(); }, 8));
    CloseVideo();
    ASSERT_TRUE(h.StepUntil([&] { return Settled(); }, 2));
    tally.notPlayed += Time::time() - ended;
    tally.continuesUsed += 1;

    MergeAlongRow(TestBoards::LastMoveNoContinue(), 4, 2, false);
    tally.Merge(2, 32);
    const double over = Time::time();
    ASSERT_TRUE(h.StepUntil([&] { return h.IsActive("MenuGameOver"); }, 4));
    const int maxBlockOnBoard = 65536;   // on the last board, which the merge leaves alone
    h.StepSeconds(3);   // time after the end counts for nothing

    const Statistics::Values s = Statistics::Get();
    EXPECT_EQ(s.gamesPlayed, 1);
    EXPECT_EQ(s.bestScore, tally.score);
    EXPECT_EQ(s.averageScore, tally.score);
    EXPECT_EQ(s.totalMoves, tally.moves);
    EXPECT_EQ(s.longestChain, tally.longestChain);
    EXPECT_EQ(s.biggestBlock, tally.biggestBlock);
    EXPECT_EQ(s.coinsEarned, tally.coinsEarned);
    EXPECT_EQ(s.itemsUsed, tally.itemsUsed);
    EXPECT_EQ(s.continuesUsed, tally.continuesUsed);
    // Whole seconds are stored, the fraction waits for the next game; the boundaries of the
    // spans above are a frame or two off the board's own.
    const double played = over - start - tally.notPlayed;
    EXPECT_GE(s.playSeconds, static_cast<int>(std::floor(played - 0.1)) - 1) << played << " s played";
    EXPECT_LE(s.playSeconds, static_cast<int>(std::ceil(played + 0.1))) << played << " s played";
    // --stats prints the same numbers, member by member.
    const Json printed = Json::parse(Statistics::ToJson(s));
    const Json expected = {{"gamesPlayed", 1}, {"bestScore", tally.score}, {"averageScore", tally.score},
                           {"totalMoves", tally.moves}, {"longestChain", tally.longestChain},
                           {"biggestBlock", tally.biggestBlock}, {"coinsEarned", tally.coinsEarned},
                           {"itemsUsed", tally.itemsUsed}, {"continuesUsed", tally.continuesUsed},
                           {"playSeconds", s.playSeconds}};
    EXPECT_EQ(printed, expected);

    // The bot's line for this game.
    for (int i = 0; i < 5 && line.str().empty(); ++i) {
        bot.BeforeFrame();
        if (line.str().empty()) h.Step();
    }
    const uint64_t frames = Time::frameCount() - botStart;
    ASSERT_FALSE(line.str().empty()) << "no game line";
    const Json game = Json::parse(line.str());
    EXPECT_EQ(game["game"], 1);
    EXPECT_EQ(game["score"], tally.score);
    EXPECT_EQ(game["moves"], tally.moves);
    EXPECT_EQ(game["maxBlock"], maxBlockOnBoard);
    EXPECT_EQ(game["continued"], true);
    EXPECT_EQ(game["frames"], frames);
}

} // namespace
