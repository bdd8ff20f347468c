// The saved-game record's text format and what a read accepts.
#include "board/SavedGameRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

namespace {

// A full board with numbers 2 to 32 and coins on cells 3, 10, 17 and 24, counted row by row. Tests
// that need holes clear cells themselves.
DataGrid SampleBoard() {
    DataGrid grid{};
    for (int r = 0; r < BoardConst::RowNum; ++r)
        for (int c = 0; c < BoardConst::ColNum; ++c) grid[r][c] = BlockData(2 << ((r + c) % 5), (r * 5 + c) % 7 == 3);
    return grid;
}

TEST(SavedGameRecordTest, WritesCompactJsonInTheFormatsMemberOrder) {
    // Only two cells are filled, and the expected array has two entries: empty cells are not
    // written. Comparing the whole text also pins the member order and the lack of spaces.
    DataGrid grid{};
    grid[0][0] = BlockData(2, false);
    grid[0][1] = BlockData(16, true);
    const std::string text = SavedGameRecord::Write(SavedGameRecord::Build(42, 50, true, grid));
    EXPECT_EQ(text,
              R"({"score":42,"itemPrice":50,"didUseContinue":true,"blocks":[)"
              R"({"row":0,"col":0,"hasCoin":false,"curNumber":2},)"
              R"({"row":0,"col":1,"hasCoin":true,"curNumber":16}]})");
}

// The text written straight into a kept buffer is the tree's text exactly, over boards with
// holes, coins, the largest numbers and scores past 32 bits, and a buffer that held more.
TEST(SavedGameRecordTest, DirectTextEqualsTheTreesText) {
    DataGrid holes = SampleBoard();
    holes[0][0] = BlockData();
    holes[4][4] = BlockData();
    holes[2][3] = BlockData(BoardConst::MaxBlockNumber, true);
    // Sets the fields by name, which keeps each case below on one line.
    const auto record = [](int64_t score, int itemPrice, bool didUseContinue, const DataGrid& blocks) {
        SavedGameRecord::Contents r;
        r.score = score;
        r.itemPrice = itemPrice;
        r.didUseContinue = didUseContinue;
        r.blocks = blocks;
        return r;
    };
    const SavedGameRecord::Contents cases[] = {
        record(0, 25, false, SampleBoard()),
        record(9'000'000'000LL, 1 << 30, true, holes),
        record(std::numeric_limits<int64_t>::max(), std::numeric_limits<int>::max(), false, DataGrid{}),
    };
    std::string kept(4096, 'x');   // longer than any record: its old tail must go
    for (const SavedGameRecord::Contents& r : cases) {
        // The buffer carries over from case to case. The last record has no blocks and is much
        // shorter than the one before it, so leftover text would show again here.
        SavedGameRecord::WriteText(r, kept);
        EXPECT_EQ(kept, SavedGameRecord::Write(SavedGameRecord::Build(r.score, r.itemPrice, r.didUseContinue, r.blocks)));
    }
}

TEST(SavedGameRecordTest, FullBoardRoundTripsWithA64BitScore) {
    const DataGrid grid = SampleBoard();
    const int64_t score = 9'000'000'000LL;   // beyond 32 bits
    const std::string text = SavedGameRecord::Write(SavedGameRecord::Build(score, 400, false, grid));
    std::string problem;
    const auto contents = SavedGameRecord::Read(text, problem);
    // The result is dereferenced below, so a refused read has to end the test here, with the
    // reported problem as the message.
    ASSERT_TRUE(contents) << problem;
    EXPECT_EQ(contents->score, score);
    EXPECT_EQ(contents->itemPrice, 400);
    EXPECT_FALSE(contents->didUseContinue);
    EXPECT_EQ(contents->blocks, grid);
}

TEST(SavedGameRecordTest, AcceptsTheBoundaryValues) {
    DataGrid grid = SampleBoard();
    grid[4][4] = BlockData(BoardConst::MaxBlockNumber, true);
    // Score 0 and price 1 are the low values that must be accepted.
    Json record = SavedGameRecord::Build(0, 1, false, grid);
    std::string problem;
    EXPECT_TRUE(SavedGameRecord::FromJson(record, problem)) << problem;
    // The largest 32-bit price, 2^31 - 1, followed by the largest 64-bit score, 2^63 - 1. Both
    // must be read without being taken as out of range.
    record["itemPrice"] = 2147483647;
    record["score"] = 9223372036854775807LL;
    EXPECT_TRUE(SavedGameRecord::FromJson(record, problem)) << problem;
}

TEST(SavedGameRecordTest, BlocksMayComeInAnyOrder) {
    const DataGrid grid = SampleBoard();
    Json record = SavedGameRecord::Build(7, 25, false, grid);
    // Each entry carries its own row and column, so its position in the array must not decide its
    // cell.
    std::reverse(record["blocks"].begin(), record["blocks"].end());
    std::string problem;
    const auto contents = SavedGameRecord::FromJson(record, problem);
    ASSERT_TRUE(contents) << problem;
    EXPECT_EQ(contents->blocks, grid);
}

TEST(SavedGameRecordTest, RefusalsSayWhatIsWrong) {
    std::string problem;
    // The text breaks off after the first member's name, so parsing fails before any member can be
    // checked.
    EXPECT_FALSE(SavedGameRecord::Read("{\"score\":", problem));
    EXPECT_EQ(problem, "the text is not JSON");
    Json record = SavedGameRecord::Build(1, 25, false, SampleBoard());
    // Rows end at 4, so 5 is the first one off the board. The board is full, so entry 3, counted
    // from zero, is cell (0, 3), and the message must give that same index.
    record["blocks"][3]["row"] = 5;
    EXPECT_FALSE(SavedGameRecord::FromJson(record, problem));
    EXPECT_EQ(problem, "block 3 has no cell on the board");
}

} // namespace
