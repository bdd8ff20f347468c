// The daily puzzle's rules on plain values: which number is today's, which game is a day's
// result and which is practice, and how the streak goes on, breaks and forgives.
//
// - Today is the device clock's number, but never more than one past the highest number a
//   network time has shown (a clock turned forward gains at most a day); with no network time
//   ever seen the device clock is trusted.
// - The first game of a number that ends is its result, when that number is later than the last
//   number with a result and still counts: a number counts until the next one ends, so it may be
//   played the next day too (a late evening somewhere west of Greenwich, a game resumed after
//   midnight, a flight). Anything else, a number not out yet included, is practice.
// - The streak is the run of consecutive numbers with a result that ends at the last one. It
//   shows while the number after the last result can still be one, and reads 0 once that number
//   is over unplayed; a clock set back never lowers it.
#pragma once
#include <cstdint>

struct DailyState {
    int lastResult = 0;   // the highest number with a result; 0: none yet
    int streak = 0;       // the run of consecutive numbers with a result, up to lastResult
    int bestStreak = 0;
    int played = 0;       // numbers with a result
    int64_t best = 0;     // the best result's score
    int networkNumber = 0;   // the highest number a network time has shown; 0: none

    bool operator==(const DailyState&) const = default;
};

class DailyRules {
public:
    static int Today(int deviceNumber, int networkNumber);
    // A number the player may start: from the first to today's.
    static bool CanStart(int number, int today) { return number >= 1 && number <= today; }
    static bool CountsAsResult(const DailyState& state, int number, int today);
    // The state after `number` ended with `score` as its result.
    static DailyState WithResult(DailyState state, int number, int64_t score);
    // The number the Daily button opens: the kept daily game while it is today's or can still be
    // a result, else yesterday's when that keeps the streak going, else today's.
    static int NumberToOpen(const DailyState& state, int today, int kept);
    // The streak as the player sees it today.
    static int ShownStreak(const DailyState& state, int today);
    // The state after a network time showed `number`.
    static DailyState WithNetworkNumber(DailyState state, int number);
};
