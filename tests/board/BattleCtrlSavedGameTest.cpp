// The unfinished game across the app going to the background: written on pause, emptied on
// resume, restored by a new process from a real store file, and refused when damaged.
#include "support/SceneHarness.h"
#include "support/TestBoards.h"

#include "engine/Entity.h"

#include "board/SavedGameRecord.h"
#include "platform/MemoryPrefs.h"
#include "platform/SqlitePrefs.h"
#include "platform/TempDir.h"
#include "profile/Setting.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

DataGrid WithCoinsAt(const ValueGrid& numbers, std::initializer_list<std::pair<int, int>> coins) {
    DataGrid data{};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) data[r][c] = BlockData(numbers[r][c], false);
    for (auto [r, c] : coins) data[r][c] = BlockData(numbers[r][c], true);
    return data;
}

bool Settled(SceneHarness& h) { return h.Board().GetGameState() == GameSate::WaittingInput; }

// Plays one merge of three 16s on the bottom-left and waits for the board to settle.
void PlayOneMove(SceneHarness& h) {
    ValueGrid grid = TestBoards::Playable();
    grid[0][0] = grid[0][1] = grid[0][2] = 16;
    h.SetBoard(WithCoinsAt(grid, {{3, 3}, {4, 0}}));
    h.Chain({{0, 0}, {0, 1}, {0, 2}});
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
        o.beforeLoad = [] { Setting::SetCoin(100); };
        SceneHarness h(std::move(o));
        PlayOneMove(h);
        ASSERT_TRUE(h.Click("DoubleButton"));
        h.Tap(3, 0);
        saved = h.Data();
        score = h.Board().GetScoreVal();
        h.Pause();

        std::string problem;
        const auto record = SavedGameRecord::Read(Setting::GetSavedGameData(), problem);
        ASSERT_TRUE(record) << problem;
        EXPECT_EQ(record->blocks, saved);
        EXPECT_EQ(record->score, 3);
        EXPECT_EQ(record->itemPrice, 50);
        EXPECT_FALSE(record->didUseContinue);
    }
    // The app was killed in the background; a new process opens the same file.
    Prefs::Install(SqlitePrefs::Open(file));
    {
        SceneHarness::Options o;
        o.keepStore = true;
        SceneHarness h(std::move(o));
        h.StepSeconds(0.3f);   // the blocks' appear animation
        EXPECT_EQ(h.Data(), saved);
        EXPECT_EQ(h.Board().GetScoreVal(), score);
        EXPECT_EQ(h.TextOf("ScoreText"), "3");
        EXPECT_EQ(h.TextOf("PriceText"), "50");
        EXPECT_TRUE(h.Board().GetPrevBoardDataList().empty());   // no undo history survives
        EXPECT_EQ(Setting::GetPlayCount(), 3);
        EXPECT_NE(Setting::GetSavedGameData(), "");   // kept until the next pause or resume
    }
    Prefs::Install(std::make_unique<MemoryPrefs>());
}

TEST(BattleCtrlSavedGameTest, ResumeEmptiesTheStoreAndTheNextPauseWritesTheRecordAgain) {
    SceneHarness h;
    PlayOneMove(h);
    h.Pause();
    const std::string text = Setting::GetSavedGameData();
    ASSERT_FALSE(text.empty());
    h.Resume();
    EXPECT_EQ(Setting::GetSavedGameData(), "");
    h.Pause();
    EXPECT_EQ(Setting::GetSavedGameData(), text);
}

TEST(BattleCtrlSavedGameTest, PauseBeforeAnyMoveStoresNothing) {
    SceneHarness h;
    h.Pause();
    EXPECT_EQ(Setting::GetSavedGameData(), "");
}

TEST(BattleCtrlSavedGameTest, PauseDuringAMergeKeepsTheBoardBeforeIt) {
    SceneHarness h;
    PlayOneMove(h);
    const DataGrid before = h.Data();
    DataGrid data = h.Data();
    data[2][0] = BlockData(16, data[2][0].HasCoin());
    data[2][1] = BlockData(16, data[2][1].HasCoin());
    h.SetBoard(data);
    h.Chain({{2, 0}, {2, 1}});
    h.StepSeconds(0.2f);
    h.Pause();
    std::string problem;
    const auto record = SavedGameRecord::Read(Setting::GetSavedGameData(), problem);
    ASSERT_TRUE(record) << problem;
    EXPECT_EQ(record->blocks, before);   // the record of the last settled board
}

TEST(BattleCtrlSavedGameTest, PauseWhileTheGameIsOverEmptiesTheStore) {
    SceneHarness h;
    PlayOneMove(h);
    h.Pause();
    h.Resume();
    h.SetBoard(TestBoards::LastMoveWithContinue());
    h.Chain({{4, 0}, {4, 1}});
    ASSERT_TRUE(h.StepUntil([&] { return h.IsActive("MenuContinue"); }, 3));
    Setting::SetSavedGameData("something older");
    h.Pause();
    EXPECT_EQ(Setting::GetSavedGameData(), "");
    EXPECT_EQ(h.Board().GetCurGameData(), nullptr);
}

TEST(BattleCtrlSavedGameTest, RestoredContinueFlagEndsTheNextGameOverWithoutAnOffer) {
    DataGrid dead{};
    const ValueGrid numbers = TestBoards::LastMoveWithContinue();
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) dead[r][c] = BlockData(numbers[r][c], false);
    const std::string text = SavedGameRecord::Write(SavedGameRecord::Build(40, 25, true, dead));
    SceneHarness::Options o;
    o.beforeLoad = [text] { Setting::SetSavedGameData(text); };
    SceneHarness h(std::move(o));
    EXPECT_TRUE(h.Board().DidUseContinue());
    EXPECT_EQ(h.Board().GetScoreVal(), 40);
    h.Chain({{4, 0}, {4, 1}});
    ASSERT_TRUE(h.StepUntil([&] { return h.IsActive("MenuGameOver"); }, 3));
    EXPECT_FALSE(h.IsActive("MenuContinue"));
    EXPECT_EQ(h.Logs().Count("Game over: score 42, isPlayWithContinue true"), 1);
}

TEST(BattleCtrlSavedGameTest, ScoreBeyond32BitsSurvivesTheRestore) {
    DataGrid full{};
    const ValueGrid numbers = TestBoards::Playable();
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) full[r][c] = BlockData(numbers[r][c], false);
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
    return SavedGameRecord::Write(SavedGameRecord::Build(12, 50, false, full));
}

// The good record with one edit applied to its JSON tree.
std::string Edited(void (*edit)(Json&)) {
    Json record = Json::parse(GoodRecord());
    edit(record);
    return record.dump();
}

struct Damage {
    const char* name;
    std::string text;
};

class BattleCtrlDamagedRecordTest : public ::testing::TestWithParam<Damage> {};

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
    EXPECT_EQ(h.Board().GetCurGameData(), nullptr);
    EXPECT_EQ(Setting::GetSavedGameData(), text);
}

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
