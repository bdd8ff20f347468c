// A board cell coordinate: row 0 is the bottom row, column 0 the left column.
#pragma once
#include <string>

// Fixed at construction; (-1, -1) is what a failed cell lookup answers.
class BlockCoor {
public:
    static constexpr int InvalidRow = -1;
    static constexpr int InvalidCol = -1;

    constexpr BlockCoor() = default;
    constexpr BlockCoor(int r, int c) : row_(r), col_(c) {}

    constexpr int row() const { return row_; }
    constexpr int col() const { return col_; }

    // No upper bound on purpose: every coordinate that reaches the grid comes from the board.
    constexpr bool IsValid() const { return row_ >= 0 && col_ >= 0; }

    // "[row, col]"
    std::string ToString() const { return "[" + std::to_string(row_) + ", " + std::to_string(col_) + "]"; }

    constexpr bool operator==(const BlockCoor&) const = default;

private:
    int row_ = InvalidRow;
    int col_ = InvalidCol;
};
