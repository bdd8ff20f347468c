// One result a day and a streak that forgives, on the profile with a fixed clock: each case is
// a player's days, step by step, and what the streak and the results are after each step.
#include "daily/Daily.h"
#include "daily/DailyNumber.h"
#include "os/Clock.h"
#include "store/MemoryPrefs.h"
#include "store/PrefsStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int64_t Hour = 3600 * Clock::TicksPerSecond;

// `hour` o'clock UTC on the day of Daily #number.
int64_t At(int number, int hour) { return DailyNumber::StartTicks(number) + hour * Hour; }

struct Step {
    enum Kind { Clock, Network, End } kind;
    int number;        // the day the clock is set to, the network's day, or the game's number
    int hour = 12;     // Clock and Network: the hour on that day; End: the score / 100
    // After the step:
    bool result = false;   // End: the game was the number's result
    int today = 0;         // Daily::Today(), when not 0
    int streak = -1;       // the streak shown, when not -1
    int open = 0;          // what the Daily button opens, when not 0
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    int bestStreak, played;
    int64_t best;
};

const Case Cases[] = {
    {"LateEvenings",
     {{Step::Clock, 10, 23},
      {Step::End, 10, 40, true, 10, 1},
      {Step::Clock, 11, 23, false, 11, 1, 11},
      // Past midnight with #11 unplayed: #11 still counts until #12 ends, so the streak stands
      // and the Daily button opens #11 first.
      {Step::Clock, 12, 1, false, 12, 1, 11},
      {Step::End, 11, 30, true, 12, 2, 12},
      {Step::End, 12, 50, true, 12, 3, 12}},
     3, 3, 5000},
    {"ADaySkipped",
     {{Step::Clock, 10, 9},
      {Step::End, 10, 20, true, 10, 1},
      {Step::Clock, 11, 9},
      {Step::End, 11, 20, true, 11, 2},
      {Step::Clock, 13, 9, false, 13, 2, 12},   // #12 can still be played today
      {Step::Clock, 14, 9, false, 14, 0, 14},   // #12 is over unplayed: the streak is gone
      {Step::End, 12, 90, false, 14, 0},        // and #12 is no result any more
      {Step::End, 14, 10, true, 14, 1}},
     2, 3, 2000},
    {"OneResultADay",
     {{Step::Clock, 5, 8},
      {Step::End, 5, 10, true, 5, 1},
      {Step::End, 5, 99, false, 5, 1},   // practice: neither the best nor the streak moves
      {Step::End, 5, 1, false, 5, 1}},
     1, 1, 1000},
    {"ClockSetBack",
     {{Step::Clock, 20, 8},
      {Step::End, 20, 10, true, 20, 1},
      {Step::Clock, 21, 8},
      {Step::End, 21, 10, true, 21, 2},
      {Step::Clock, 3, 8, false, 3, 2},    // weeks back: the streak stays
      {Step::End, 3, 70, false, 3, 2},     // a number before the last result is practice
      {Step::End, 21, 80, false, 3, 2},
      {Step::Clock, 22, 8, false, 22, 2},
      {Step::End, 22, 10, true, 22, 3}},
     3, 3, 1000},
    {"ClockSetForwardAfterANetworkTime",
     {{Step::Network, 30, 10},
      {Step::Clock, 40, 10, false, 31, -1, 31},   // the device says #40: one past the network's #30 at most
      {Step::End, 31, 10, true, 31, 1},
      {Step::End, 40, 10, false, 31, 1},          // a number not out yet is no result
      {Step::Network, 29, 10, false, 31},         // an older network time lowers nothing
      {Step::Network, 40, 10, false, 40},
      {Step::End, 40, 20, true, 40, 1}},
     1, 2, 2000},
    {"WithoutANetworkTheDeviceClockIsTrusted",
     {{Step::Clock, 40, 10, false, 40, -1, 40},
      {Step::End, 40, 10, true, 40, 1}},
     1, 1, 1000},
    {"AGameResumedAfterMidnight",
     {{Step::Clock, 7, 23},
      {Step::End, 6, 10, true, 7, 1},      // yesterday's number, finished today: a result
      {Step::Clock, 8, 0, false, 8, 1},
      {Step::End, 7, 10, true, 8, 2},      // started before midnight, ended after it
      {Step::Clock, 10, 0, false, 10, 0},
      {Step::End, 8, 10, false, 10, 0}},   // two days late: practice
     2, 2, 1000},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class DailyStreak : public testing::TestWithParam<Case> {
protected:
    void SetUp() override { Prefs::Install(std::make_unique<MemoryPrefs>()); }
    void TearDown() override {
        Clock::Unfix();
        Prefs::Install(std::make_unique<MemoryPrefs>());
    }
};

} // namespace

TEST_P(DailyStreak, ResultsAndTheStreakGoAsThePlayerPlays) {
    const Case& c = GetParam();
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const Step& s = c.steps[i];
        const std::string where = std::string(c.name) + ", step " + std::to_string(i + 1);
        switch (s.kind) {
        case Step::Clock: Clock::Fix(At(s.number, s.hour)); break;
        case Step::Network: Daily::NoteNetworkTime(At(s.number, s.hour)); break;
        case Step::End: {
            const PrefsBatch batch(Prefs::Store());
            EXPECT_EQ(Daily::RecordEnd(s.number, s.hour * 100), s.result) << where;
            break;
        }
        }
        if (s.today) {
            EXPECT_EQ(Daily::Today(), s.today) << where;
        }
        if (s.streak >= 0) {
            EXPECT_EQ(DailyRules::ShownStreak(Daily::State(), Daily::Today()), s.streak) << where;
        }
        if (s.open) {
            EXPECT_EQ(Daily::NumberToOpen(), s.open) << where;
        }
    }
    const DailyState end = Daily::State();
    EXPECT_EQ(end.bestStreak, c.bestStreak);
    EXPECT_EQ(end.played, c.played);
    EXPECT_EQ(end.best, c.best);
}

INSTANTIATE_TEST_SUITE_P(Days, DailyStreak, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<Case>& tested) { return std::string(tested.param.name); });

// Numbers out of range in the store (a damaged or edited file) read as no result, and a streak
// longer than the numbers before it is cut to them.
TEST(DailyState, DamagedValuesReadAsSafeOnes) {
    Prefs::Install(std::make_unique<MemoryPrefs>());
    Prefs::SetInt(Daily::KeyLastResult, -4);
    Prefs::SetInt(Daily::KeyStreak, 900);
    Prefs::SetInt(Daily::KeyBestStreak, 3);
    Prefs::SetInt(Daily::KeyPlayed, -1);
    Prefs::SetString(Daily::KeyBest, "12x");
    Prefs::SetInt(Daily::KeyNetworkNumber, DailyNumber::Last + 1);
    const DailyState s = Daily::State();
    EXPECT_EQ(s.lastResult, 0);
    EXPECT_EQ(s.streak, 0);
    EXPECT_EQ(s.bestStreak, 3);
    EXPECT_EQ(s.played, 0);
    EXPECT_EQ(s.best, 0);
    EXPECT_EQ(s.networkNumber, 0);
    Prefs::Install(std::make_unique<MemoryPrefs>());
}
