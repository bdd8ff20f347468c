// The daily puzzle's number follows the UTC day, whatever the time zone, and its board follows
// the number alone: the golden boards below are what every build must deal (the browser's test
// opens the same numbers and compares the same boards).
#include "daily/DailyNumber.h"
#include "os/Clock.h"
#include "replay/ReplayGame.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct DayCase {
    int year, month, day, hour, minute, second;
    int number;
};

struct GoldenBoard {
    int number = 0;
    std::string seed;
    std::vector<std::string> cells;   // row 0 first; "8*" carries a coin
};

std::vector<GoldenBoard> LoadGoldens() {
    std::ifstream in(TESSAVOY_TEST_DIR "/daily/daily-boards.txt");
    std::vector<GoldenBoard> goldens;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        GoldenBoard g;
        fields >> g.number >> g.seed;
        for (std::string cell; fields >> cell;) g.cells.push_back(cell);
        goldens.push_back(g);
    }
    return goldens;
}

std::string Hex(uint64_t v) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

} // namespace

TEST(DailyNumber, CountsUtcDaysFromTheFirstDay) {
    const DayCase cases[] = {
        {2025, 12, 31, 23, 59, 59, 0},   // before the first puzzle
        {2026, 1, 1, 0, 0, 0, 1},
        {2026, 1, 1, 23, 59, 59, 1},     // late evening in UTC is still the same number
        {2026, 1, 2, 0, 0, 0, 2},
        {2026, 2, 28, 12, 0, 0, 59},
        {2026, 12, 31, 23, 59, 59, 365},
        {2027, 1, 1, 0, 0, 0, 366},
        {2028, 2, 29, 6, 0, 0, 790},     // a leap day is a day like any other
        {2028, 3, 1, 6, 0, 0, 791},
    };
    for (const DayCase& c : cases) {
        const int64_t ticks = Clock::TicksFromUtc(c.year, c.month, c.day, c.hour, c.minute, c.second);
        EXPECT_EQ(DailyNumber::ForTicks(ticks), c.number) << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute;
        if (c.number > 0) {
            EXPECT_LE(DailyNumber::StartTicks(c.number), ticks);
            EXPECT_EQ(DailyNumber::ForTicks(DailyNumber::StartTicks(c.number)), c.number);
            EXPECT_EQ(DailyNumber::ForTicks(DailyNumber::StartTicks(c.number) - 1), c.number - 1);
        }
    }
    EXPECT_EQ(DailyNumber::ForTicks(INT64_MAX / 2), DailyNumber::Last) << "a clock far ahead stops at the last number";
}

TEST(DailyNumber, EveryNumberHasABoardOfItsOwn) {
    std::set<uint64_t> seeds;
    for (int n = 1; n <= 5000; ++n) seeds.insert(DailyNumber::Seed(n));
    EXPECT_EQ(seeds.size(), 5000u);
    EXPECT_EQ(DailyNumber::Seed(77), DailyNumber::Seed(77));
}

TEST(DailyNumber, TheFirstBoardsAreTheGoldenOnes) {
    const std::vector<GoldenBoard> goldens = LoadGoldens();
    ASSERT_GE(goldens.size(), 4u);
    for (const GoldenBoard& g : goldens) {
        const uint64_t seed = DailyNumber::Seed(g.number);
        EXPECT_EQ(Hex(seed), g.seed) << "Daily #" << g.number;
        const ReplayGame game(seed);
        std::vector<std::string> cells;
        for (const auto& row : game.Board())
            for (const BlockData& cell : row) cells.push_back(std::to_string(cell.Number()) + (cell.HasCoin() ? "*" : ""));
        EXPECT_EQ(cells, g.cells) << "Daily #" << g.number;
    }
}
