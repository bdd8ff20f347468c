// The value of one board cell: its number and whether it carries a coin.
#pragma once

// What leaves the board: undo snapshots, the continue's regrouping, restored and refilled cells.
// A Number of 0 is an empty cell.
class BlockData {
public:
    constexpr BlockData() = default;
    constexpr BlockData(int number, bool hasCoin) : number_(number), hasCoin_(hasCoin) {}

    constexpr int Number() const { return number_; }
    constexpr bool HasCoin() const { return hasCoin_; }
    constexpr bool IsEmpty() const { return number_ == 0; }

    constexpr bool operator==(const BlockData&) const = default;

private:
    int number_ = 0;
    bool hasCoin_ = false;
};
