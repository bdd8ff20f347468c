// UTC ticks from the system clock, the fixed clock of tests, and civil-date conversion.
#include "os/Clock.h"

#include <cassert>
#include <chrono>
#include <optional>

namespace {

std::optional<int64_t> fixedTicks;

constexpr int64_t TicksPerDay = 86'400 * Clock::TicksPerSecond;

// Floor division: ticks before an epoch still land in the right day.
constexpr int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Days from 0001-01-01 in the proleptic Gregorian calendar. Counting years from March makes
// the leap day the last day of its year, so months fall on a fixed pattern of lengths.
constexpr int64_t DaysFromCivil(int year, int month, int day) {
    const int64_t y = static_cast<int64_t>(year) - (month <= 2 ? 1 : 0);
    const int64_t era = FloorDiv(y, 400);
    const int64_t yearOfEra = y - era * 400;                                  // [0, 399]
    const int64_t shiftedMonth = (month + 9) % 12;                             // March = 0
    const int64_t dayOfYear = (153 * shiftedMonth + 2) / 5 + day - 1;          // [0, 365]
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 0000-03-01 is day 0 of era 0; 0001-01-01 comes 306 days later.
    return era * 146'097 + dayOfEra - 306;
}

struct CivilDate { int year, month, day; };

constexpr CivilDate CivilFromDays(int64_t daysSince0001) {
    const int64_t z = daysSince0001 + 306;
    const int64_t era = FloorDiv(z, 146'097);
    const int64_t dayOfEra = z - era * 146'097;                                               // [0, 146096]
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;                                   // March = 0
    const int day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    const int month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

static_assert(DaysFromCivil(1, 1, 1) == 0);
static_assert(DaysFromCivil(1970, 1, 1) * TicksPerDay == Clock::UnixEpochTicks);

} // namespace

int64_t Clock::UtcNowTicks() {
    if (fixedTicks) return *fixedTicks;
    using Tick = std::chrono::duration<int64_t, std::ratio<1, TicksPerSecond>>;
    const auto sinceUnixEpoch = std::chrono::system_clock::now().time_since_epoch();
    return UnixEpochTicks + std::chrono::duration_cast<Tick>(sinceUnixEpoch).count();
}

void Clock::Fix(int64_t ticks) { fixedTicks = ticks; }

void Clock::Unfix() { fixedTicks.reset(); }

int64_t Clock::TicksFromUtc(int year, int month, int day, int hour, int minute, int second) {
    assert(month >= 1 && month <= 12);
    assert(day >= 1 && day <= 31);
    const int64_t seconds = int64_t{hour} * 3600 + int64_t{minute} * 60 + second;
    return DaysFromCivil(year, month, day) * TicksPerDay + seconds * TicksPerSecond;
}

Clock::DateTime Clock::ToDateTime(int64_t ticks) {
    const int64_t days = FloorDiv(ticks, TicksPerDay);
    const int64_t ticksOfDay = ticks - days * TicksPerDay;
    const int64_t secondOfDay = ticksOfDay / TicksPerSecond;
    const CivilDate date = CivilFromDays(days);
    return {
        date.year,
        date.month,
        date.day,
        static_cast<int>(secondOfDay / 3600),
        static_cast<int>(secondOfDay / 60 % 60),
        static_cast<int>(secondOfDay % 60),
        static_cast<int>(ticksOfDay % TicksPerSecond / 10'000),
    };
}
