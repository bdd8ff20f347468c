// The line a player pastes into a chat after a daily game: the number, the score, the biggest
// block, the moves, the boosters used and a continue if one was taken, in the language in
// force with its own digit grouping, e.g. "Tessavoy Daily #123 · 4,812 · 2048 · 57 moves · 1 booster".
#pragma once
#include <cstdint>
#include <string>

struct DailyResult {
    int number = 0;
    int64_t score = 0;
    int biggestBlock = 0;
    int moves = 0;
    int boosters = 0;
    bool continued = false;
    bool practice = false;   // not the number's result
};

class DailyShare {
public:
    static std::string Line(const DailyResult& result);
    // The line as a box shows it: wrapped only between its parts, never inside "57 moves".
    static std::string ForDisplay(const std::string& line);
    // The HUD's caption: "Daily #N", and once the day's result is in, that this is practice.
    static std::string Caption(int number, bool practice);
    // `value` with the thousands grouped as the language in force groups them.
    static std::string Grouped(int64_t value);
};
