// The board's value types: coordinates, cell values and the names of items and states.
#include "board/BlockCoor.h"
#include "board/BlockData.h"
#include "board/GameSate.h"
#include "board/Item.h"

#include <gtest/gtest.h>

// Only negative components make a coordinate invalid. Row 7 passes although the board ends at row
// 4, so IsValid alone does not make a coordinate fit for indexing a grid.
TEST(BlockCoorTest, ValidityHasNoUpperBound) {
    EXPECT_FALSE(BlockCoor(-1, -1).IsValid());
    EXPECT_FALSE(BlockCoor(0, -1).IsValid());
    EXPECT_FALSE(BlockCoor(-1, 0).IsValid());
    EXPECT_FALSE(BlockCoor().IsValid());
    EXPECT_EQ(BlockCoor(), BlockCoor(BlockCoor::InvalidRow, BlockCoor::InvalidCol));
    EXPECT_TRUE(BlockCoor(0, 0).IsValid());
    EXPECT_TRUE(BlockCoor(7, 0).IsValid());
}

TEST(BlockCoorTest, ToStringIsRowThenColumn) {
    EXPECT_EQ(BlockCoor(2, 3).ToString(), "[2, 3]");
    EXPECT_EQ(BlockCoor(-1, -1).ToString(), "[-1, -1]");
}

TEST(BlockCoorTest, EqualityComparesBothComponents) {
    EXPECT_EQ(BlockCoor(2, 3), BlockCoor(2, 3));
    // Swapped components catch a comparison that ignores which value is the row.
    EXPECT_NE(BlockCoor(2, 3), BlockCoor(3, 2));
    EXPECT_NE(BlockCoor(2, 3), BlockCoor(2, 4));
}

TEST(BlockDataTest, DefaultIsAnEmptyCellWithoutCoin) {
    // Number 0 is what marks a cell as empty, so value-initialised grids start without blocks.
    const BlockData empty;
    EXPECT_EQ(empty.Number(), 0);
    EXPECT_FALSE(empty.HasCoin());
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_FALSE(BlockData(8, true).IsEmpty());
    // The coin takes part in equality, so grid comparisons notice a lost coin as well.
    EXPECT_NE(BlockData(8, true), BlockData(8, false));
}

TEST(BoardEnumTest, StoredValuesAndNames) {
    // These numbers are pinned: inserting or reordering enumerators would shift them.
    EXPECT_EQ(static_cast<int>(GameSate::WaittingInput), 0);
    EXPECT_EQ(static_cast<int>(GameSate::GameOver), 4);
    EXPECT_EQ(static_cast<int>(Item::Undo), 3);

    // The names repeat the enumerators letter by letter, unusual spelling included.
    EXPECT_EQ(ToString(Item::Null), "Null");
    EXPECT_EQ(ToString(Item::DoubleBlockVal), "DoubleBlockVal");
    EXPECT_EQ(ToString(Item::DestoryBlock), "DestoryBlock");
    EXPECT_EQ(ToString(Item::Undo), "Undo");
    // A value read from bad data still names itself.
    EXPECT_EQ(ToString(static_cast<Item>(7)), "7");

    EXPECT_EQ(ToString(GameSate::WaittingInput), "WaittingInput");
    EXPECT_EQ(ToString(GameSate::Pause), "Pause");
    // Negative values take the numeric fallback too.
    EXPECT_EQ(ToString(static_cast<GameSate>(-2)), "-2");
}
