/*
 * Reads a date of fixed layout by position, without searching or skipping. The separators and
 * names are checked first, then the numbers are read, then their ranges are tested, and only a
 * date that passes all of this is converted to ticks.
 */
#include "net/HttpDate.h"

#include "os/Clock.h"

#include <array>

namespace {

constexpr std::array<std::string_view, 12> Months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<std::string_view, 7> Weekdays = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

// Accepts digits only, so a sign or a space fails. On failure `out` may hold a partial value, and
// callers must not use it.
bool Digits(std::string_view text, std::size_t at, std::size_t count, int& out) {
    if (at + count > text.size()) return false;
    out = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

// 2024 and 2000 are leap years, 1900 is not.
bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysIn(int year, int month) {
    constexpr std::array<int, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12; ParseTicks refuses month 0 before it calls this.
    return month == 2 && IsLeap(year) ? 29 : days[static_cast<std::size_t>(month - 1)];
}

} // namespace

// The length is tested first, which keeps every fixed position below inside the text.
std::optional<int64_t> HttpDate::ParseTicks(std::string_view t) {
    // "Www, DD Mmm YYYY HH:MM:SS GMT": 29 characters exactly.
    if (t.size() != 29 || t.substr(3, 2) != ", " || t[7] != ' ' || t[11] != ' ' || t[16] != ' ' || t[19] != ':' ||
        t[22] != ':' || t.substr(25) != " GMT")
        return std::nullopt;
    bool weekday = false;
    for (std::string_view w : Weekdays) weekday = weekday || t.substr(0, 3) == w;
    if (!weekday) return std::nullopt;
    int month = 0;
    for (std::size_t i = 0; i < Months.size(); ++i)
        if (t.substr(8, 3) == Months[i]) month = static_cast<int>(i) + 1;
    int day = 0, year = 0, hour = 0, minute = 0, second = 0;
    if (month == 0 || !Digits(t, 5, 2, day) || !Digits(t, 12, 4, year) || !Digits(t, 17, 2, hour) ||
        !Digits(t, 20, 2, minute) || !Digits(t, 23, 2, second))
        return std::nullopt;
    // A leap second reads as the last second of its minute.
    if (year < 1970 || day < 1 || day > DaysIn(year, month) || hour > 23 || minute > 59 || second > 60)
        return std::nullopt;
    // 23:59:60 therefore gives the same ticks as 23:59:59.
    return Clock::TicksFromUtc(year, month, day, hour, minute, second > 59 ? 59 : second);
}
