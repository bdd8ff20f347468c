#include "daily/DailyRules.h"

#include <algorithm>
#include <limits>

int DailyRules::Today(int deviceNumber, int networkNumber) {
    if (networkNumber <= 0) return deviceNumber;
    return std::min(deviceNumber, networkNumber + 1);
}

bool DailyRules::CountsAsResult(const DailyState& state, int number, int today) {
    // A game started on its own day may end after it, but not once the next day is over too.
    return number > state.lastResult && number >= today - 1 && number <= today && number >= 1;
}

DailyState DailyRules::WithResult(DailyState state, int number, int64_t score) {
    state.streak = number == state.lastResult + 1 && state.lastResult > 0 ? std::min(state.streak, std::numeric_limits<int>::max() - 1) + 1 : 1;
    state.bestStreak = std::max(state.bestStreak, state.streak);
    state.lastResult = number;
    state.played = std::min(state.played, std::numeric_limits<int>::max() - 1) + 1;
    state.best = std::max(state.best, score);
    return state;
}

int DailyRules::ShownStreak(const DailyState& state, int today) {
    if (state.lastResult <= 0) return 0;
    // Alive while the next number can still be a result.
    return state.lastResult + 1 >= today - 1 ? state.streak : 0;
}

int DailyRules::NumberToOpen(const DailyState& state, int today, int kept) {
    if (kept == today || (kept >= 1 && CountsAsResult(state, kept, today))) return kept;
    // Yesterday's number is still open and keeps the streak going: it comes first.
    if (state.lastResult > 0 && state.lastResult == today - 2) return today - 1;
    return today;
}

DailyState DailyRules::WithNetworkNumber(DailyState state, int number) {
    state.networkNumber = std::max(state.networkNumber, number);
    return state;
}
