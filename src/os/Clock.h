// Wall clock in UTC as 100-nanosecond ticks since 0001-01-01T00:00:00Z; tests fix it.
#pragma once
#include <cstdint>
#include <string>

class Clock {
public:
    static constexpr int64_t TicksPerSecond = 10'000'000;
    // Ticks of the Unix epoch, 1970-01-01T00:00:00Z.
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

    static int64_t UtcNowTicks();
    // Freezes the clock at `ticks` until Unfix(); tests use this.
    static void Fix(int64_t ticks);
    static void Unfix();
    // Ticks for a calendar date and time in UTC.
    static int64_t TicksFromUtc(int year, int month, int day, int hour, int minute, int second);
    struct DateTime { int year, month, day, hour, minute, second, millisecond; };
    static DateTime ToDateTime(int64_t ticks);
};
