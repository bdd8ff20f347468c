// The unfinished game: written after every settled move or item and on pause, kept when the
// app comes back, emptied by game over, restored by a new process from a real store file even
// after a kill, and refused when damaged.
#include "support/SceneHarness.h"
#include "support/TestBoards.h"

#include "engine/Entity.h"

#include "board/SavedGameRecord.h"
#include "store/MemoryPrefs.h"
#include "store/sqlite/SqlitePrefs.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "profile/Setting.h"
#include "profile/Statistics.h"
#include "services/FirebaseUtil.h"
#include "view/PoolCtrl.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>

namespace {

// Fills the board without coins first, then rebuilds the listed cells with the same number and a
// coin.
DataGrid WithCoinsAt(const ValueGrid& numbers, std::initializer_list<std::pair<int, int>> coins) {
    DataGrid data{};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) data[r][c] = BlockData(numbers[r][c], false);
    for (auto [r, c] : coins) data[r][c] = BlockData(numbers[r][c], true);
    return data;
}

// Used as the condition for StepUntil. A release that starts a merge leaves this state at once, so
// waiting right after a chain cannot stop on the state from before it.
bool Settled(SceneHarness& h) { return h.Board().GetGameState() == GameSate::WaittingInput; }

// A board set by the test is stored the way a settled move would store it.
void UpdateStoredBoard(SceneHarness& h) {
    // SetBoard changes only the board, not the stored record, so a test that needs its own board
    // in the store calls this afterwards. The price 25 and the false flag are those of a game with
    // no item bought and no continue used.
    Setting::SetSavedGameData(SavedGameRecord::Write(SavedGameRecord::Build(
        h.Board().GetScoreVal(), 25, false, h.Data())));
}

// Plays one merge of three 16s on the bottom-left and waits for the board to settle.
void PlayOneMove(SceneHarness& h) {
    ValueGrid grid = TestBoards::Playable();
    grid[0][0] = grid[0][1] = grid[0][2] = 16;
    // Neither coin is on the chain, so the move credits nothing. The merge empties (0, 0), and
    // column 0 drops by one: the coin block from (4, 0) ends up at (3, 0), the cell that later
    // steps tap.
    h.SetBoard(WithCoinsAt(grid, {{3, 3}, {4, 0}}));
    h.Chain({{0, 0}, {0, 1}, {0, 2}});
    // A failed ASSERT leaves only this helper, and the calling test goes on with its next line.
    ASSERT_TRUE(h.StepUntil([&] { return Settled(h); }, 1.5f));
}

TEST(BattleCtrlSavedGameTest, PauseWritesTheSettledBoardAndANewProcessRestoresIt) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite";
    DataGrid saved{};
    int64_t score = 0;
    {
        SceneHarness::Options o;
        o.prefs = SqlitePrefs::Open(file);
        // 100 coins are enough for the first item, which costs 25.
        o.beforeLoad = [] { Setting::SetCoin(100); };
        SceneHarness h(std::move(o));
        PlayOneMove(h);
        ASSERT_TRUE(h.Click("DoubleButton"));
        // Doubles the block that dropped here with its coin, so the saved board differs from the
        // one the merge left.
        h.Tap(3, 0);
        saved = h.Data();
        score = h.Board().GetScoreVal();
        h.Pause();

        std::string problem;
        // The record is read back inside the first run, so a failure here points to writing and a
        // failure in the second block to restoring.
        const auto record = SavedGameRecord::Read(Setting::GetSavedGameData(), problem);
        ASSERT_TRUE(record) << problem;
        EXPECT_EQ(record->blocks, saved);
        EXPECT_EQ(record->score, 3);
        // One item was bought, so the price has doubled from 25 to 50.
        EXPECT_EQ(record->itemPrice, 50);
        EXPECT_FALSE(record->didUseContinue);
    }
    // The app was killed in the background; a new process opens the same file.
    Prefs::Install(SqlitePrefs::Open(file));
    {
        SceneHarness::Options o;
        // Keeps the harness on the store that was just installed from the file, instead of
        // starting from fresh settings.
        o.keepStore = true;
        SceneHarness h(std::move(o));
        h.StepSeconds(0.3f);   // the blocks' appear animation
        EXPECT_EQ(h.Data(), saved);
        EXPECT_EQ(h.Board().GetScoreVal(), score);
        EXPECT_EQ(h.TextOf("ScoreText"), "3");
        EXPECT_EQ(h.TextOf("PriceText"), "50");
        EXPECT_TRUE(h.Board().GetPrevBoardDataList().empty());   // no undo history survives
        // A default harness starts with one earlier play and counts itself as the second, so the
        // restoring run is the third.
        EXPECT_EQ(Setting::GetPlayCount(), 3);
        EXPECT_NE(Setting::GetSavedGameData(), "");   // kept until the next pause or resume
    }
    // The installed store is shared by the whole process, so the file-backed one is replaced
    // before the next test runs.
    Prefs::Install(std::make_unique<MemoryPrefs>());
}

// The stored record, read back; fails the test when there is none.
SavedGameRecord::Contents StoredRecord() {
    std::string problem;
    const auto record = SavedGameRecord::Read(Setting::GetSavedGameData(), problem);
    // EXPECT is used because ASSERT cannot return from a function with a value. When the record
    // can't be read, an empty one is returned and the caller's comparisons still run.
    EXPECT_TRUE(record) << problem;
    return record.value_or(SavedGameRecord::Contents{});
}

TEST(BattleCtrlSavedGameTest, EverySettledMoveAndItemIsStoredAtOnceAndResumeKeepsIt) {
    SceneHarness::Options o;
    o.beforeLoad = [] { Setting::SetCoin(1000); };
    SceneHarness h(std::move(o));
    // The steps share one board and run in this order. Undo comes last because it needs earlier
    // moves to go back to.
    const struct {
        const char* what;
        std::function<void()> act;
    } steps[] = {
        {"merge", [&] { PlayOneMove(h); }},
        {"double", [&] { ASSERT_TRUE(h.Click("DoubleButton")); h.Tap(3, 0); }},
        {"destroy", [&] { ASSERT_TRUE(h.Click("DestroyButton")); h.Tap(4, 4); }},
        {"undo", [&] { ASSERT_TRUE(h.Click("UndoButton")); }},
    };
    // The expected price follows the steps: 25 after the merge, then 50, 100 and 200 after the
    // three items. The 1000 coins set at the start cover the 25, 50 and 100 they cost.
    int price = 25;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        ASSERT_TRUE(h.StepUntil([&] { return Settled(h); }, 2));
        price *= std::string(step.what) == "merge" ? 1 : 2;   // the price the next item costs
        // Read without any pause before it, so the record can only come from the settling of the
        // step itself.
        const SavedGameRecord::Contents record = StoredRecord();
        EXPECT_EQ(record.blocks, h.Data());
        EXPECT_EQ(record.score, h.Board().GetScoreVal());
        EXPECT_EQ(record.itemPrice, price);
    }
    // The text is compared as a whole, so pausing and coming back may not change any part of the
    // record.
    const std::string text = Setting::GetSavedGameData();
    h.Pause();
    h.Resume();
    EXPECT_EQ(Setting::GetSavedGameData(), text) << "coming back keeps the settled board";
}

// A game ends only when its game-over menu opens: until then its last board stays saved, so a
// player who leaves at the continue offer finds the board and the offer again, and nothing of
// the game is counted twice or lost. Ending it then empties the save and counts it together.
TEST(BattleCtrlSavedGameTest, TheLastBoardStaysSavedUntilTheGameOverMenuCountsTheGame) {
    SceneHarness::Options first;
    first.beforeLoad = [] { FirebaseUtil::ResetForNewRun(); };
    DataGrid lastBoard{};
    {
        SceneHarness h(std::move(first));
        PlayOneMove(h);
        // On this board the chain (4, 0), (4, 1) is the last move. Once it has settled the game
        // offers to continue.
        h.SetBoard(TestBoards::LastMoveWithContinue());
        h.Chain({{4, 0}, {4, 1}});
        ASSERT_TRUE(h.StepUntil([&] { return h.IsActive("MenuContinue"); }, 3));
        lastBoard = h.Data();
        // No pause is sent here either: the last board must already be in the store when the offer
        // opens.
        std::string problem;
        const auto saved = SavedGameRecord::Read(Setting::GetSavedGameData(), problem);
        ASSERT_TRUE(saved) << "a kill at the offer must find the last board";
        EXPECT_EQ(saved->blocks, lastBoard);
        EXPECT_FALSE(saved->didUseContinue);
        EXPECT_EQ(Statistics::Get().gamesPlayed, 0);
    }   // the window closed at "CONTINUE?"

    SceneHarness::Options again;
    again.keepStore = true;
    SceneHarness h(std::move(again));
    // Checked right after loading, before any time passes, so the board comes from the store and
    // not from a new move.
    EXPECT_EQ(h.Data(), lastBoard);
    // No move is made in this run: the restored board has none left, and that alone must bring the
    // offer back.
    ASSERT_TRUE(h.StepUntil([&] { return h.IsActive("MenuContinue"); }, 3)) << "the offer comes back";
    EXPECT_EQ(Statistics::Get().gamesPlayed, 0);
    // Taken before the game ends, so that the later check measures only what this ending adds.
    const int reportsBefore = Prefs::GetInt(FirebaseUtil::KeyPlayCounter, 0);
    // Nobody answers the offer, so it has to run out by itself within these 20 seconds.
    ASSERT_TRUE(h.StepUntil([&] { return h.IsActive("MenuGameOver"); }, 20)) << "the offer runs out";
    EXPECT_EQ(Setting::GetSavedGameData(), "");
    const Statistics::Values stats = Statistics::Get();
    EXPECT_EQ(stats.gamesPlayed, 1);
    // With a single counted game the average equals its score, so a second count or a score from
    // the wrong run would show.
    EXPECT_EQ(stats.averageScore, h.Board().GetScoreVal());
    EXPECT_EQ(Setting::GetRecord(), h.Board().GetScoreVal());
    EXPECT_EQ(Prefs::GetInt(FirebaseUtil::KeyPlayCounter, 0), reportsBefore + 1);
    // A pause normally writes the current game, so this one would bring the ended game back if the
    // game still held its record.
    h.Pause();
    EXPECT_EQ(Setting::GetSavedGameData(), "") << "an ended game is never kept";
}

// The coins of a merge may still be flying when the board settles: they are stored with that
// board, and their landing does not count them again.
TEST(BattleCtrlSavedGameTest, CoinsStillFlyingAreStoredWithTheSettledBoardAndCountedOnce) {
    SceneHarness::Options o;
    o.beforeLoad = [] { Setting::SetCoin(10); };
    SceneHarness h(std::move(o));
    SlowCoins slow;   // the coins' way to the counter takes longer than the move
    ValueGrid grid = TestBoards::Playable();
    // Both blocks are in the top row and both carry a coin. The hole at (4, 0) is refilled
    // directly, with nothing dropping.
    grid[4][0] = grid[4][1] = 16;
    h.SetBoard(WithCoinsAt(grid, {{4, 0}, {4, 1}}));
    h.Chain({{4, 0}, {4, 1}});
    ASSERT_TRUE(h.StepUntil([&] { return Settled(h); }, 2));
    const PoolCtrl& pools = *PoolCtrl::Instance;
    // Total minus available is the number of coin objects in use, that is, the coins still in
    // flight.
    ASSERT_EQ(pools.GetTotalCount(EntityType::CoinUI) - pools.GetAvaiableCount(EntityType::CoinUI), 2)
        << "both coins still on their way at the settle";
    EXPECT_EQ(Setting::GetCoin(), 12) << "credited with the board that no longer holds them";
    h.StepSeconds(2);
    // The flights have landed by now. Counting them again would show 14 instead of 12.
    EXPECT_EQ(Setting::GetCoin(), 12);
    EXPECT_EQ(h.TextOf("CoinText"), "12");
}

// A process killed at a moment of a move (no destructor, no commit runs) is started again on
// the same file: a move cut off leaves the board, the coins and the charge from before it; a
// move that settled is there whole.
TEST(BattleCtrlSavedGameTest, AKillKeepsTheLastSettledBoardWithItsCoins) {
    // The flag destroyItem chooses between the item and a merge, and settle chooses between
    // waiting for the board and stopping halfway.
    struct Case {
        const char* what;
        bool destroyItem;
        bool settle;
    };
    for (const Case c : {Case{"merge cut off", false, false}, Case{"merge settled", false, true},
                         Case{"destroy cut off", true, false}, Case{"destroy settled", true, true}}) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto file = dir / "prefs.sqlite";
        const auto reportFile = dir / "report.json";
        // The game runs in a child process so that it can end without cleanup. The codes 2, 3 and
        // 4 tell which step went wrong, and 0 means the report was written.
        const int status = RunInChild([&] {
            SceneHarness::Options o;
            o.prefs = SqlitePrefs::Open(file);
            o.beforeLoad = [] { Setting::SetCoin(100); };
            SceneHarness h(std::move(o));
            PlayOneMove(h);
            ValueGrid grid = h.Values();
            grid[2][0] = grid[2][1] = 64;
            h.SetBoard(WithCoinsAt(grid, {{2, 0}, {2, 1}}));
            // Without this the store would still hold the board of the first move, and a cut-off
            // move would be compared with the wrong board.
            UpdateStoredBoard(h);
            // Only the blocks of this text are compared later, so the score 0 stands for nothing.
            const Json before = {{"board", SavedGameRecord::Write(SavedGameRecord::Build(0, 25, false, h.Data()))},
                                 {"coins", Setting::GetCoin()}};
            if (c.destroyItem) {
                if (!h.Click("DestroyButton")) return 2;
                h.Tap(2, 0);
            } else {
                h.Chain({{2, 0}, {2, 1}});
            }
            if (c.settle) {
                if (!h.StepUntil([&] { return Settled(h); }, 2)) return 3;
            } else {
                // Both times fall inside the move: a merge shows its new number by 0.36 s but is
                // still settling at 0.56 s.
                h.StepSeconds(c.destroyItem ? 0.15f : 0.45f);   // coins landed or flying, the board not settled
                // If the board had already settled, the case would no longer test a cut-off move,
                // so it fails with its own code.
                if (Settled(h)) return 4;
            }
            Json report = before;
            report["after"] = SavedGameRecord::Write(SavedGameRecord::Build(0, 25, false, h.Data()));
            report["coinsAfter"] = Setting::GetCoin();
            std::ofstream(reportFile) << report.dump();
            // _exit skips the flushing that a normal exit does, so open C streams are flushed
            // here. The report is already written, because the temporary ofstream closes at the
            // end of its statement.
            std::fflush(nullptr);
            ::_exit(0);   // killed: nothing after this runs
        });
        // Checked before the report is opened, because a child that stopped early has not written
        // one.
        ASSERT_EQ(status, 0);
        std::ifstream in(reportFile);
        const Json report = Json::parse(in);
        const auto blocksOf = [](const std::string& text) {
            std::string problem;
            return SavedGameRecord::Read(text, problem).value().blocks;
        };

        // Opened only after the child has ended, so the parent sees what a new process would find
        // in the file.
        Prefs::Install(SqlitePrefs::Open(file));
        const SavedGameRecord::Contents stored = StoredRecord();
        if (c.settle) {
            EXPECT_EQ(stored.blocks, blocksOf(report["after"].get<std::string>()));
            EXPECT_EQ(Setting::GetCoin(), report["coinsAfter"].get<int>());
            // From 100 coins, a settled merge of two coin blocks gives 102. Destroying costs 25
            // and gives 75, as the coin on the destroyed block is not credited.
            EXPECT_EQ(Setting::GetCoin(), report["coins"].get<int>() + (c.destroyItem ? -25 : 2));
        } else {
            EXPECT_EQ(stored.blocks, blocksOf(report["board"].get<std::string>()));
            EXPECT_EQ(Setting::GetCoin(), report["coins"].get<int>()) << "neither charged nor credited";
        }
        // Runs for each case, so the next one starts without a store tied to this case's file.
        Prefs::Install(std::make_unique<MemoryPrefs>());
    }
}

// A freshly dealt board is not yet a game worth keeping: until a first move has settled, a pause
// leaves the store empty.
TEST(BattleCtrlSavedGameTest, PauseBeforeAnyMoveStoresNothing) {
    SceneHarness h;
    h.Pause();
    EXPECT_EQ(Setting::GetSavedGameData(), "");
}

TEST(BattleCtrlSavedGameTest, PauseDuringAMergeKeepsTheBoardBeforeIt) {
    SceneHarness h;
    PlayOneMove(h);
    // This is the board that the first move stored when it settled.
    const DataGrid before = h.Data();
    DataGrid data = h.Data();
    data[2][0] = BlockData(16, data[2][0].HasCoin());
    data[2][1] = BlockData(16, data[2][1].HasCoin());
    // Changes the board but not the record, so the stored board and the one being merged are
    // different.
    h.SetBoard(data);
    h.Chain({{2, 0}, {2, 1}});
    // 0.2 s is in the middle of the slide, so the pause comes while the board is between two
    // states.
    h.StepSeconds(0.2f);
    h.Pause();
    std::string problem;
    const auto record = SavedGameRecord::Read(Setting::GetSavedGameData(), problem);
    ASSERT_TRUE(record) << problem;
    EXPECT_EQ(record->blocks, before);   // the record of the last settled board
}

TEST(BattleCtrlSavedGameTest, PauseAtTheContinueOfferKeepsTheLastBoard) {
    SceneHarness h;
    PlayOneMove(h);
    h.Pause();
    h.Resume();
    h.SetBoard(TestBoards::LastMoveWithContinue());
    h.Chain({{4, 0}, {4, 1}});
    ASSERT_TRUE(h.StepUntil([&] { return h.IsActive("MenuContinue"); }, 3));
    // Overwrites the record with a marker, so the final comparison can succeed only if the pause
    // writes the store again.
    Setting::SetSavedGameData("something older");
    h.Pause();
    ASSERT_NE(h.Board().GetCurGameData(), nullptr);
    EXPECT_EQ(h.Board().GetCurGameData()->blocks, h.Data());
    std::string text;
    SavedGameRecord::WriteText(*h.Board().GetCurGameData(), text);
    EXPECT_EQ(Setting::GetSavedGameData(), text);
}

TEST(BattleCtrlSavedGameTest, RestoredContinueFlagEndsTheNextGameOverWithoutAnOffer) {
    DataGrid dead{};
    const ValueGrid numbers = TestBoards::LastMoveWithContinue();
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) dead[r][c] = BlockData(numbers[r][c], false);
    // The record says that the continue was already used, which is the only reason the offer must
    // not come.
    const std::string text = SavedGameRecord::Write(SavedGameRecord::Build(40, 25, true, dead));
    SceneHarness::Options o;
    o.beforeLoad = [text] { Setting::SetSavedGameData(text); };
    SceneHarness h(std::move(o));
    EXPECT_TRUE(h.Board().DidUseContinue());
    EXPECT_EQ(h.Board().GetScoreVal(), 40);
    h.Chain({{4, 0}, {4, 1}});
    ASSERT_TRUE(h.StepUntil([&] { return h.IsActive("MenuGameOver"); }, 3));
    EXPECT_FALSE(h.IsActive("MenuContinue"));
    // The restored 40 plus two merged blocks gives 42, and the game over must be logged exactly
    // once.
    EXPECT_EQ(h.Logs().Count("Game over: score 42, isPlayWithContinue true"), 1);
}

TEST(BattleCtrlSavedGameTest, ScoreBeyond32BitsSurvivesTheRestore) {
    DataGrid full{};
    const ValueGrid numbers = TestBoards::Playable();
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) full[r][c] = BlockData(numbers[r][c], false);
    // Cut to 32 bits, this score would come back as 705,032,704. The price 800 is 25 doubled five
    // times.
    const std::string record = SavedGameRecord::Write(SavedGameRecord::Build(5'000'000'000LL, 800, false, full));
    SceneHarness::Options o;
    o.beforeLoad = [record] { Setting::SetSavedGameData(record); };
    SceneHarness h(std::move(o));
    EXPECT_EQ(h.Board().GetScoreVal(), 5'000'000'000LL);
    EXPECT_EQ(h.Values(), numbers);
}

// ---- damaged records -------------------------------------------------------------------

std::string GoodRecord() {
    DataGrid full{};
    const ValueGrid numbers = TestBoards::Playable();
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) full[r][c] = BlockData(numbers[r][c], false);
    // Score 12 and price 50 differ from the 0 and 25 of a new game, so a damaged record that is
    // restored in part shows up in the checks.
    return SavedGameRecord::Write(SavedGameRecord::Build(12, 50, false, full));
}

// The good record with one edit applied to its JSON tree.
std::string Edited(void (*edit)(Json&)) {
    // Parses a new copy for each call, so one edit never reaches another case.
    Json record = Json::parse(GoodRecord());
    edit(record);
    return record.dump();
}

struct Damage {
    // Becomes part of the test's name, so it may hold only letters and digits and must be unique
    // in the list.
    const char* name;
    std::string text;
};

class BattleCtrlDamagedRecordTest : public ::testing::TestWithParam<Damage> {};

// A damaged record is refused as a whole: board, score, price and continue flag are all those of a
// new game, while the stored text stays as it was.
TEST_P(BattleCtrlDamagedRecordTest, FallsBackToANewBoardWithAWarningAndKeepsTheText) {
    const std::string text = GetParam().text;
    SceneHarness::Options o;
    o.beforeLoad = [text] { Setting::SetSavedGameData(text); };
    SceneHarness h(std::move(o));

    EXPECT_TRUE(h.Logs().ContainsPart("Saved game ignored")) << text;
    EXPECT_EQ(h.Board().GetScoreVal(), 0);
    EXPECT_EQ(h.TextOf("PriceText"), "25");
    EXPECT_FALSE(h.Board().DidUseContinue());
    const ValueGrid values = h.Values();
    for (const auto& row : values)
        for (int n : row) EXPECT_TRUE(n == 2 || n == 4 || n == 8);
    // No current game exists after the refusal, just as after a normal start without a saved game.
    EXPECT_EQ(h.Board().GetCurGameData(), nullptr);
    EXPECT_EQ(Setting::GetSavedGameData(), text);
}

// Some values are nearly valid on purpose. 4294967296 is a power of two but becomes 0 when cut to
// 32 bits, 3000000000 fits only an unsigned 32-bit number, 1 is a power of two but too small for a
// block, and 1 or "false" must not pass for a boolean.
INSTANTIATE_TEST_SUITE_P(
    Cases, BattleCtrlDamagedRecordTest,
    ::testing::Values(
        Damage{"NotJson", "{\"score\":12,\"itemPrice\""},
        Damage{"JsonNull", "null"},
        Damage{"NotAnObject", "[1,2,3]"},
        Damage{"TwentyFourBlocks", Edited([](Json& j) { j["blocks"].erase(j["blocks"].size() - 1); })},
        Damage{"TwentySixBlocks", Edited([](Json& j) { j["blocks"].push_back(j["blocks"][0]); })},
        Damage{"RepeatedCell", Edited([](Json& j) { j["blocks"][1]["col"] = 0; })},
        Damage{"RowOutOfRange", Edited([](Json& j) { j["blocks"][0]["row"] = 5; })},
        Damage{"NegativeCol", Edited([](Json& j) { j["blocks"][0]["col"] = -1; })},
        Damage{"RowNotAnInteger", Edited([](Json& j) { j["blocks"][0]["row"] = 0.5; })},
        Damage{"NumberNotAPowerOfTwo", Edited([](Json& j) { j["blocks"][2]["curNumber"] = 12; })},
        Damage{"NumberOne", Edited([](Json& j) { j["blocks"][2]["curNumber"] = 1; })},
        Damage{"NumberZero", Edited([](Json& j) { j["blocks"][2]["curNumber"] = 0; })},
        Damage{"NumberAsText", Edited([](Json& j) { j["blocks"][2]["curNumber"] = "64"; })},
        Damage{"NumberBeyond32Bits", Edited([](Json& j) { j["blocks"][2]["curNumber"] = 4294967296LL; })},
        Damage{"CoinNotBoolean", Edited([](Json& j) { j["blocks"][3]["hasCoin"] = 1; })},
        Damage{"BlockNotAnObject", Edited([](Json& j) { j["blocks"][3] = 7; })},
        Damage{"BlocksMissing", Edited([](Json& j) { j.erase("blocks"); })},
        Damage{"NegativeScore", Edited([](Json& j) { j["score"] = -1; })},
        Damage{"ScoreNotAnInteger", Edited([](Json& j) { j["score"] = 1.5; })},
        Damage{"ScoreMissing", Edited([](Json& j) { j.erase("score"); })},
        Damage{"PriceZero", Edited([](Json& j) { j["itemPrice"] = 0; })},
        Damage{"PriceBeyond32Bits", Edited([](Json& j) { j["itemPrice"] = 3000000000LL; })},
        Damage{"ContinueFlagNotBoolean", Edited([](Json& j) { j["didUseContinue"] = "false"; })}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
