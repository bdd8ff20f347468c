// The daily puzzle in the real game scene: the same board for everyone on the same UTC day, its
// own saved game beside the everyday one, the first game over as the day's result and the rest
// practice, a game resumed after midnight counted for its own day, and the line Share sends.
#include "support/SceneHarness.h"

#include "daily/Daily.h"
#include "daily/DailyNumber.h"
#include "daily/DailyShare.h"
#include "driver/ChainFinder.h"
#include "menus/MenuGameOverCtrl.h"
#include "os/Clock.h"
#include "os/Json.h"
#include "os/ShareLink.h"
#include "profile/Setting.h"
#include "profile/Statistics.h"
#include "replay/ReplayCodec.h"
#include "replay/ReplayGame.h"
#include "replay/ReplayLink.h"
#include "store/MemoryPrefs.h"
#include "store/SandboxPrefs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr int64_t Minute = 60 * Clock::TicksPerSecond;

ValueGrid FirstBoard(int number) {
    ValueGrid grid{};
    const ReplayGame game(DailyNumber::Seed(number));
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) grid[r][c] = game.Board()[r][c].Number();
    return grid;
}

// A store whose game in play is the daily puzzle `number`.
std::unique_ptr<PrefsStore> DailyStore(int number) {
    auto prefs = std::make_unique<MemoryPrefs>();
    prefs->SetInt(Daily::KeyPlaying, 1);
    prefs->SetInt(Daily::KeyNumber, number);
    return prefs;
}

SceneHarness::Options At(int64_t clock, std::unique_ptr<PrefsStore> prefs, uint64_t seed = 1) {
    SceneHarness::Options o;
    o.clockTicks = clock;
    o.prefs = std::move(prefs);
    o.seed = seed;
    return o;
}

// The longest chain, and the board left to settle.
void PlayOneMove(SceneHarness& h) {
    const auto chain = ChainFinder::Longest(h.Values());
    ASSERT_GE(chain.size(), 2u);
    h.DragChain(chain);
    ASSERT_TRUE(h.StepUntil([&] { return h.Board().GetGameState() == GameSate::WaittingInput || h.Board().IsGameEnded(); }, 5));
}

// Until the game-over menu is up and its share button takes a tap.
void PlayToGameOver(SceneHarness& h) {
    ASSERT_TRUE(h.PlayToGameOver());
    ASSERT_TRUE(h.StepUntil([&] { return h.IsClickable("GameOverShareButton"); }, 3));
}

// From the pause menu to the other game; the scene loads again.
void SwitchByPause(SceneHarness& h) {
    ASSERT_TRUE(h.Click("PauseButton"));
    h.StepSeconds(0.5f);
    ASSERT_TRUE(h.Click("PauseDailyButton"));
    h.StepSeconds(0.5f);
}

struct Kept {
    DataGrid board;
    int64_t score;
    bool operator==(const Kept&) const = default;
};
Kept Now(const SceneHarness& h) { return {h.Data(), h.Board().GetScoreVal()}; }

class DailyScene : public testing::Test {
protected:
    void TearDown() override {
        ShareLink::SetHandler(nullptr);
        Prefs::Install(std::make_unique<MemoryPrefs>());
    }
};

} // namespace

TEST_F(DailyScene, TwoDataFoldersOnTheSameDayGetTheSameBoard) {
    const int64_t firstDay = SceneHarness::DefaultClockTicks();   // Daily #1
    ValueGrid seen[2];
    const uint64_t everydaySeeds[2] = {1, 987654321};
    for (int i = 0; i < 2; ++i) {
        SceneHarness h(At(firstDay + i * 20 * 60 * Minute, DailyStore(1), everydaySeeds[i]));
        EXPECT_TRUE(h.Board().IsDaily());
        EXPECT_EQ(h.Board().GetGameSeed(), DailyNumber::Seed(1));
        EXPECT_EQ(h.TextOf("DailyText"), "Daily #1");
        seen[i] = h.Values();
    }
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(seen[0], FirstBoard(1));
    EXPECT_NE(FirstBoard(2), FirstBoard(1));

    SceneHarness everyday;
    EXPECT_FALSE(everyday.Board().IsDaily());
    EXPECT_EQ(everyday.TextOf("DailyText"), "") << "the everyday game has no daily caption";
}

TEST_F(DailyScene, GoingToTheDailyAndBackBringsBothBackAsTheyWere) {
    SceneHarness h;
    PlayOneMove(h);
    PlayOneMove(h);
    const Kept everyday = Now(h);
    ASSERT_GT(everyday.score, 0);

    SwitchByPause(h);
    ASSERT_TRUE(h.Board().IsDaily());
    EXPECT_EQ(h.Values(), FirstBoard(1));
    EXPECT_EQ(h.Board().GetScoreVal(), 0);
    PlayOneMove(h);
    const Kept daily = Now(h);
    EXPECT_FALSE(Prefs::GetString(Daily::KeySavedGameData).empty());
    EXPECT_FALSE(Setting::GetSavedGameData().empty()) << "the everyday game stays saved meanwhile";

    ASSERT_TRUE(h.Click("PauseButton"));
    h.StepSeconds(0.5f);
    EXPECT_EQ(h.TextOf("PauseDailyButton"), "CLASSIC");
    ASSERT_TRUE(h.Click("PauseDailyButton"));
    h.StepSeconds(0.5f);
    ASSERT_FALSE(h.Board().IsDaily());
    EXPECT_EQ(Now(h), everyday);
    EXPECT_EQ(h.TextOf("DailyText"), "");

    SwitchByPause(h);
    ASSERT_TRUE(h.Board().IsDaily());
    EXPECT_EQ(Now(h), daily);
    // And both survive the end of the app, in whichever game it was left.
    EXPECT_EQ(Prefs::GetInt(Daily::KeyPlaying, 0), 1);
}

TEST_F(DailyScene, TheFirstGameOverIsTheDaysResultAndTheNextOnesArePractice) {
    SceneHarness h(At(SceneHarness::DefaultClockTicks() + 9 * 60 * Minute, DailyStore(1)));
    std::string sharedText, sharedUrl;
    ShareLink::SetHandler([&](const std::string& text, const std::string& url, ShareLink::Done done) {
        sharedText = text;
        sharedUrl = url;
        done(ShareLink::Result::Copied);
    });
    PlayToGameOver(h);
    const int64_t score = h.Board().GetScoreVal();
    EXPECT_TRUE(h.Board().WasDailyResult());
    const DailyState after = Daily::State();
    EXPECT_EQ(after.lastResult, 1);
    EXPECT_EQ(after.played, 1);
    EXPECT_EQ(after.best, score);

    // The line on the menu is the one Share sends, with a link that verifies to the game.
    const ReplayVerdict verdict = ReplayCheck::Play(*h.Board().GetReplay());
    ASSERT_TRUE(verdict.valid) << verdict.error;
    const std::string line = MenuGameOverCtrl::DailyLine();
    EXPECT_EQ(h.TextOf("DailyLineText"), DailyShare::ForDisplay(line));
    const std::string expected = "Tessavoy Daily #1 \u00b7 " + DailyShare::Grouped(score) + " \u00b7 " +
                                 std::to_string(verdict.biggestBlock) + " \u00b7 " + std::to_string(verdict.moves) + " moves";
    EXPECT_TRUE(line.starts_with(expected)) << line;
    EXPECT_EQ(line.find("practice"), std::string::npos);
    ASSERT_TRUE(h.Click("GameOverShareButton"));
    EXPECT_EQ(sharedText, line);
    EXPECT_EQ(sharedUrl, ReplayLink::For(*h.Board().GetReplay()));
    EXPECT_EQ(ReplayCheck::Verify(sharedUrl).score, score);

    // Play again: the same board, now practice, which changes neither result nor streak.
    ASSERT_TRUE(h.Click("RestartButton"));
    h.StepSeconds(0.5f);
    ASSERT_TRUE(h.Board().IsDaily());
    EXPECT_EQ(h.Values(), FirstBoard(1));
    EXPECT_EQ(h.TextOf("DailyText"), "Daily #1 \u00b7 practice");
    PlayOneMove(h);
    PlayOneMove(h);
    ASSERT_TRUE(h.Click("PauseButton"));
    h.StepSeconds(0.5f);
    ASSERT_TRUE(h.Click("PauseRestartButton"));
    if (h.IsActive("ConfirmNewGameButton")) {
        ASSERT_TRUE(h.Click("ConfirmNewGameButton"));
    }
    h.StepSeconds(0.5f);
    PlayToGameOver(h);
    EXPECT_FALSE(h.Board().WasDailyResult());
    EXPECT_EQ(Daily::State(), after);
    EXPECT_NE(h.TextOf("DailyLineText").find("practice"), std::string::npos);

    const Statistics::Values stats = Statistics::Get();
    EXPECT_EQ(stats.dailyPlayed, 1);
    EXPECT_EQ(stats.dailyStreak, 1);
    EXPECT_EQ(stats.bestDailyStreak, 1);
    EXPECT_EQ(stats.dailyBest, score);
    EXPECT_EQ(stats.gamesPlayed, 2) << "daily games are games like any other";
}

TEST_F(DailyScene, AGameResumedAfterMidnightCountsForItsOwnDay) {
    const int64_t lateEvening = SceneHarness::DefaultClockTicks() + (23 * 60 + 55) * Minute;   // #1, 23:55
    Kept left;
    {
        SceneHarness h(At(lateEvening, DailyStore(1)));
        PlayOneMove(h);
        left = Now(h);
    }   // the app is closed with the game under way
    SceneHarness::Options o = At(lateEvening + 20 * Minute, nullptr);   // 00:15, the day of #2
    o.keepStore = true;
    SceneHarness h(std::move(o));
    h.StepSeconds(0.3f);
    ASSERT_TRUE(h.Board().IsDaily());
    EXPECT_EQ(h.Board().GetDailyNumber(), 1);
    EXPECT_EQ(Now(h), left);
    EXPECT_EQ(h.TextOf("DailyText"), "Daily #1") << "yesterday's puzzle still counts";
    PlayToGameOver(h);
    EXPECT_TRUE(h.Board().WasDailyResult());
    EXPECT_EQ(Daily::State().lastResult, 1);

    // Play again opens today's, and the streak goes on.
    EXPECT_EQ(h.TextOf("GameOverDailyButton"), "CLASSIC");
    ASSERT_TRUE(h.Click("RestartButton"));
    h.StepSeconds(0.5f);
    ASSERT_EQ(h.Board().GetDailyNumber(), 2);
    EXPECT_EQ(h.Values(), FirstBoard(2));
    PlayToGameOver(h);
    EXPECT_EQ(Statistics::Get().dailyStreak, 2);
}

TEST_F(DailyScene, AKeptDailyGameOfAnotherBoardIsNotRestored) {
    // A record of an everyday game put in the daily game's place (an edited file): its result
    // would be some other board's.
    std::string everydayRecord;
    {
        SceneHarness h;
        PlayOneMove(h);
        everydayRecord = Setting::GetSavedGameData();
    }
    auto prefs = DailyStore(1);
    prefs->SetString(Daily::KeySavedGameData, everydayRecord);
    SceneHarness h(At(SceneHarness::DefaultClockTicks(), std::move(prefs)));
    ASSERT_TRUE(h.Board().IsDaily());
    EXPECT_EQ(h.Values(), FirstBoard(1));
    EXPECT_EQ(h.Board().GetScoreVal(), 0);
    EXPECT_TRUE(h.Logs().ContainsPart("Saved daily game ignored"));
}

TEST_F(DailyScene, PlayTodaysPuzzleLeavesAWatchedLinkForTheDaily) {
    Replay watched;
    {
        SceneHarness h;
        PlayOneMove(h);
        watched = *h.Board().GetReplay();
    }
    BattleCtrl::WatchNext(watched);
    SceneHarness::Options o = At(SceneHarness::DefaultClockTicks() + 40 * 24 * 60 * Minute, nullptr);   // #41
    o.keepStore = true;
    SceneHarness h(std::move(o));
    ASSERT_TRUE(h.Board().IsWatching());
    ASSERT_TRUE(h.StepUntil([&] { return h.IsClickable("PlayTodayButton"); }, 2));
    ASSERT_TRUE(h.Click("PlayTodayButton"));
    h.StepSeconds(0.5f);
    EXPECT_FALSE(h.Board().IsWatching());
    EXPECT_EQ(dynamic_cast<SandboxPrefs*>(&Prefs::Store()), nullptr);
    ASSERT_TRUE(h.Board().IsDaily());
    EXPECT_EQ(h.Board().GetDailyNumber(), 41);
    EXPECT_EQ(Prefs::GetInt(Daily::KeyPlaying, 0), 1) << "the player's own store says so";
}

TEST_F(DailyScene, AKeptDailyGameWhoseMovesDoNotLeadToItsBoardIsNotRestored) {
    std::string record;
    {
        SceneHarness h(At(SceneHarness::DefaultClockTicks(), DailyStore(1)));
        PlayOneMove(h);
        record = Prefs::GetString(Daily::KeySavedGameData);
    }
    // The day's seed, but a board of the editor's choosing.
    Json edited = Json::parse(record);
    edited["blocks"][0]["curNumber"] = 1024;
    auto prefs = DailyStore(1);
    prefs->SetString(Daily::KeySavedGameData, edited.dump());
    SceneHarness h(At(SceneHarness::DefaultClockTicks(), std::move(prefs)));
    EXPECT_EQ(h.Values(), FirstBoard(1));
    EXPECT_TRUE(h.Logs().ContainsPart("does not lead to the saved board"));
}
