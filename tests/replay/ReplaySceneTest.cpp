// The real board and its replay: every settled chain, item, undo and continue of a game in the
// Battle scene is what the rules-only game makes of the board's replay; an undo and the same
// move draw the same blocks; a game resumed from the store draws what it would have drawn; a
// record from before replays, or with a damaged one, still restores its board.
#include "support/SceneHarness.h"
#include "support/TestBoards.h"

#include "board/SavedGameRecord.h"
#include "driver/ChainFinder.h"
#include "menus/MenuContinueCtrl.h"
#include "menus/MenuCtrl.h"
#include "profile/Setting.h"
#include "replay/ReplayCodec.h"
#include "replay/ReplayGame.h"
#include "store/MemoryPrefs.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

bool Settled(SceneHarness& h) { return h.Board().GetGameState() == GameSate::WaittingInput; }

std::vector<BlockCoor> LongestChain(SceneHarness& h) { return ChainFinder::Longest(h.Values()); }

// The rules-only game at the end of the board's replay agrees with the board in the scene.
void ExpectReplayAgrees(SceneHarness& h) {
    const Replay* replay = h.Board().GetReplay();
    ASSERT_NE(replay, nullptr);
    std::string error;
    const auto game = ReplayCheck::Run(*replay, error);
    ASSERT_TRUE(game) << error;
    EXPECT_EQ(game->Board(), h.Data());
    EXPECT_EQ(game->MoveNumber(), h.Board().GetMoveNumber());
    EXPECT_EQ(game->Score(), h.Board().GetScoreVal());
    EXPECT_EQ(game->DidUseContinue(), h.Board().DidUseContinue());
}

SceneHarness::Options Rich(uint64_t seed) {
    SceneHarness::Options o;
    o.seed = seed;
    o.beforeLoad = [] { Setting::SetCoin(2'000'000'000); };
    return o;
}

} // namespace

TEST(ReplayScene, EverySettledActionOfAWholeGameAgreesWithItsReplay) {
    SceneHarness h(Rich(3));
    int actions = 0;
    bool continued = false;
    bool itemsPaid = true;
    while (actions < 400) {
        if (h.Board().IsGameEnded()) break;
        SCOPED_TRACE("action " + std::to_string(actions + 1));
        if (h.IsActive("CongratsOkButton")) {   // a level-up on the way
            ASSERT_TRUE(h.Click("CongratsOkButton"));
            h.StepSeconds(1);
            continue;
        }
        if (h.IsActive("MenuContinue")) {
            MenuCtrl::Instance->menuContinue->ContinueGame();
            continued = true;
        } else if (!itemsPaid) {
            h.DragChain(LongestChain(h));
        } else if (actions % 9 == 4) {
            ASSERT_TRUE(h.Click("DoubleButton"));
            h.Tap(2, 2);
        } else if (actions % 13 == 6) {
            ASSERT_TRUE(h.Click("DestroyButton"));
            h.Tap(4, 1);
        } else if (actions % 7 == 3) {
            ASSERT_TRUE(h.Click("UndoButton"));
        } else {
            h.DragChain(LongestChain(h));
        }
        ++actions;
        // Items for the first 40 actions: the doubling price outgrows any purse after that.
        itemsPaid = actions < 40;
        ASSERT_TRUE(h.StepUntil([&] { return Settled(h) || h.IsActive("MenuContinue") || h.Board().IsGameEnded(); }, 5));
        if (h.IsActive("MenuContinue") || h.Board().IsGameEnded()) continue;
        ExpectReplayAgrees(h);
        if (HasFatalFailure()) return;
    }
    EXPECT_TRUE(continued) << "seed 3's game should reach its continue";
    ExpectReplayAgrees(h);
    EXPECT_TRUE(ReplayCheck::Play(*h.Board().GetReplay()).valid);
}

TEST(ReplayScene, AnUndoAndTheSameMoveDrawTheSameBlocks) {
    SceneHarness h(Rich(5));
    const std::vector<BlockCoor> chain = LongestChain(h);
    h.DragChain(chain);
    ASSERT_TRUE(h.StepUntil([&] { return Settled(h); }, 3));
    const DataGrid after = h.Data();
    ASSERT_TRUE(h.Click("UndoButton"));
    ASSERT_TRUE(h.StepUntil([&] { return Settled(h); }, 3));
    h.DragChain(chain);
    ASSERT_TRUE(h.StepUntil([&] { return Settled(h); }, 3));
    EXPECT_EQ(h.Data(), after);
}

TEST(ReplayScene, AResumedGameDrawsWhatItWouldHaveDrawn) {
    std::string stored;
    std::vector<BlockCoor> next;
    DataGrid withoutRestart{};
    uint64_t seed = 0;
    {
        SceneHarness h(Rich(8));
        for (int i = 0; i < 4; ++i) {
            h.DragChain(LongestChain(h));
            ASSERT_TRUE(h.StepUntil([&] { return Settled(h); }, 3));
        }
        stored = Setting::GetSavedGameData();
        seed = h.Board().GetGameSeed();
        next = LongestChain(h);
        h.DragChain(next);
        ASSERT_TRUE(h.StepUntil([&] { return Settled(h); }, 3));
        withoutRestart = h.Data();
    }
    SceneHarness::Options o = Rich(99);   // another global seed: the game's own one decides
    o.beforeLoad = [stored] { Setting::SetSavedGameData(stored); };
    SceneHarness h(std::move(o));
    h.StepSeconds(0.3f);
    EXPECT_EQ(h.Board().GetGameSeed(), seed);
    EXPECT_EQ(h.Board().GetMoveNumber(), 4u);
    ASSERT_NE(h.Board().GetReplay(), nullptr);
    EXPECT_EQ(h.Board().GetReplay()->actions.size(), 4u);
    h.DragChain(next);
    ASSERT_TRUE(h.StepUntil([&] { return Settled(h); }, 3));
    EXPECT_EQ(h.Data(), withoutRestart);
    ExpectReplayAgrees(h);
}

TEST(ReplayScene, RecordsWithoutOrWithADamagedReplayStillRestoreTheirBoard) {
    const DataGrid board = [] {
        DataGrid d{};
        const ValueGrid v = TestBoards::Playable();
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c) d[r][c] = BlockData(v[r][c], r == c);
        return d;
    }();
    const std::string old = SavedGameRecord::Write(SavedGameRecord::Build(12, 50, false, board));
    // The same board with the new keys, its replay a code of another game.
    SavedGameRecord::Contents record;
    record.score = 12;
    record.itemPrice = 50;
    record.blocks = board;
    record.seed = 77;
    record.moveNumber = 3;
    Replay other;
    other.Clear(77);
    record.replay = ReplayCodec::Encode(other);
    std::string wrongReplay;
    SavedGameRecord::WriteText(record, wrongReplay);
    record.replay = "AQ*";
    std::string damaged;
    SavedGameRecord::WriteText(record, damaged);

    struct Case { const char* what; std::string text; uint64_t seed; const char* warning; };
    const Case cases[] = {
        {"no replay keys", old, 0, nullptr},
        {"a replay that leads elsewhere", wrongReplay, 77, "does not lead to the saved board"},
        {"a damaged replay", damaged, 0, "\"replay\" is not a replay code"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneHarness::Options o;
        o.beforeLoad = [text = c.text] { Setting::SetSavedGameData(text); };
        SceneHarness h(std::move(o));
        h.StepSeconds(0.3f);
        EXPECT_EQ(h.Data(), board);
        EXPECT_EQ(h.Board().GetScoreVal(), 12);
        EXPECT_EQ(h.Board().GetReplay(), nullptr);
        if (c.seed) {
            EXPECT_EQ(h.Board().GetGameSeed(), c.seed) << "the draws go on from the stored seed";
        }
        if (c.warning) {
            EXPECT_TRUE(h.Logs().ContainsPart(c.warning));
        }
        // The game goes on and keeps its draws' seed and number from now on.
        h.Chain({{0, 3}, {0, 4}});
        ASSERT_TRUE(h.StepUntil([&] { return Settled(h); }, 3));
        std::string problem;
        const auto kept = SavedGameRecord::Read(Setting::GetSavedGameData(), problem);
        ASSERT_TRUE(kept) << problem;
        ASSERT_TRUE(kept->seed);
        EXPECT_EQ(*kept->seed, h.Board().GetGameSeed());
        EXPECT_EQ(kept->moveNumber, h.Board().GetMoveNumber());
        EXPECT_EQ(kept->replay, "");
    }
}
