// The daily puzzle's number and seed. Daily #1 is the UTC day 2026-01-01 and each UTC day after
// it is one more, so a phone and a desktop anywhere in the world play the same board on the same
// day; the board's seed comes from the number alone, through our own random stream.
#pragma once
#include <cstdint>

class DailyNumber {
public:
    static constexpr int FirstYear = 2026, FirstMonth = 1, FirstDay = 1;
    // The largest number the game accepts (a little over two thousand years of days).
    static constexpr int Last = 800'000;

    // The number of the UTC day that holds `utcTicks`; 0 for a moment before the first day.
    static int ForTicks(int64_t utcTicks);
    // The first tick of the number's day.
    static int64_t StartTicks(int number);
    // The seed of the number's board.
    static uint64_t Seed(int number);
};
