/*
 * Checks the conversion between UTC calendar fields and 64-bit ticks in both directions, and the
 * switch between a fixed and a live clock. A table of known dates pins absolute values, and a walk
 * over six centuries then checks each day against the one before it and converts it back. The
 * fixed time is shared by the whole process, so a test that sets it has to release it again.
 */
#include "os/Clock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

// One instant in both forms. Ticks are steps of 100 ns counted from 0 at the start of year 1, so
// the two rows around the end of February 1900, one second apart, differ by 10'000'000.
struct KnownDate {
    int year, month, day, hour, minute, second;
    int64_t ticks;   // from an independent proleptic Gregorian calendar
};

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Months count from 1, and the year matters just for February: 1900 gives 28 days, 2000 gives 29.
int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

class ClockKnownDate : public testing::TestWithParam<KnownDate> {};

} // namespace

TEST_P(ClockKnownDate, TicksAndDateAgree) {
    const KnownDate d = GetParam();
    EXPECT_EQ(Clock::TicksFromUtc(d.year, d.month, d.day, d.hour, d.minute, d.second), d.ticks);
    const Clock::DateTime t = Clock::ToDateTime(d.ticks);
    EXPECT_EQ(t.year, d.year);
    EXPECT_EQ(t.month, d.month);
    EXPECT_EQ(t.day, d.day);
    EXPECT_EQ(t.hour, d.hour);
    EXPECT_EQ(t.minute, d.minute);
    EXPECT_EQ(t.second, d.second);
    EXPECT_EQ(t.millisecond, 0);
}

INSTANTIATE_TEST_SUITE_P(Dates, ClockKnownDate, testing::Values(
    KnownDate{1, 1, 1, 0, 0, 0, 0},
    KnownDate{1600, 2, 29, 0, 0, 0, 504'645'984'000'000'000},
    KnownDate{1900, 2, 28, 23, 59, 59, 599'317'055'990'000'000},
    KnownDate{1900, 3, 1, 0, 0, 0, 599'317'056'000'000'000},
    KnownDate{1970, 1, 1, 0, 0, 0, Clock::UnixEpochTicks},
    KnownDate{2000, 2, 29, 12, 0, 0, 630'874'224'000'000'000},
    KnownDate{2016, 12, 20, 0, 0, 0, 636'177'888'000'000'000},
    KnownDate{2024, 3, 5, 14, 7, 30, 638'452'444'500'000'000},
    KnownDate{9999, 12, 31, 23, 59, 59, 3'155'378'975'990'000'000}));

// Walks day by day over more than a 400-year cycle: every step is the calendar's next day.
TEST(Clock, ConsecutiveDaysFollowTheGregorianCalendar) {
    constexpr int64_t day = 86'400 * Clock::TicksPerSecond;
    // Starts one day before the loop, so the first step already crosses a year's end.
    Clock::DateTime prev = Clock::ToDateTime(Clock::TicksFromUtc(1799, 12, 31, 0, 0, 0));
    for (int64_t ticks = Clock::TicksFromUtc(1800, 1, 1, 0, 0, 0); ticks <= Clock::TicksFromUtc(2401, 3, 1, 0, 0, 0); ticks += day) {
        const Clock::DateTime t = Clock::ToDateTime(ticks);
        if (prev.day < DaysInMonth(prev.year, prev.month)) {
            // ASSERT stops at the first wrong day, since each later step would build on it. The
            // parentheses keep the commas inside the braces from splitting the macro's arguments.
            ASSERT_EQ((std::tuple{t.year, t.month, t.day}), (std::tuple{prev.year, prev.month, prev.day + 1}));
        } else if (prev.month < 12) {
            ASSERT_EQ((std::tuple{t.year, t.month, t.day}), (std::tuple{prev.year, prev.month + 1, 1}));
        } else {
            ASSERT_EQ((std::tuple{t.year, t.month, t.day}), (std::tuple{prev.year + 1, 1, 1}));
        }
        ASSERT_EQ(Clock::TicksFromUtc(t.year, t.month, t.day, 0, 0, 0), ticks);
        prev = t;
    }
}

TEST(Clock, TimeOfDayAndMillisecondsComeFromTheTicks) {
    // A millisecond is 10'000 ticks, so the added part is 987.6543 ms and is cut, not rounded, to
    // 987.
    const int64_t ticks = Clock::TicksFromUtc(2023, 7, 14, 23, 59, 58) + 9'876'543;
    const Clock::DateTime t = Clock::ToDateTime(ticks);
    EXPECT_EQ((std::tuple{t.hour, t.minute, t.second, t.millisecond}), (std::tuple{23, 59, 58, 987}));
}

TEST(Clock, FixFreezesTheClockAndUnfixFollowsTheSystemClockAgain) {
    Clock::Fix(Clock::TicksFromUtc(2020, 1, 2, 3, 4, 5));
    EXPECT_EQ(Clock::UtcNowTicks(), Clock::TicksFromUtc(2020, 1, 2, 3, 4, 5));
    EXPECT_EQ(Clock::UtcNowTicks(), Clock::TicksFromUtc(2020, 1, 2, 3, 4, 5));
    Clock::Unfix();
    // The live clock counts from the Unix epoch offset; compare whole seconds with time().
    const int64_t unixSeconds = (Clock::UtcNowTicks() - Clock::UnixEpochTicks) / Clock::TicksPerSecond;
    // The two clocks are read at slightly different moments and the division drops the part
    // second, hence the tolerance of two seconds.
    EXPECT_NEAR(static_cast<double>(unixSeconds), static_cast<double>(std::time(nullptr)), 2.0);
}
