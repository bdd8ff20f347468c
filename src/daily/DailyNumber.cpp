/*
 * Converts between UTC ticks and day numbers counted from 1, and derives each board's seed from
 * its number.
 */
#include "daily/DailyNumber.h"

#include "os/Clock.h"
#include "os/RandomStream.h"

#include <algorithm>

namespace {

constexpr int64_t TicksPerDay = 86'400 * Clock::TicksPerSecond;
// Keeps the daily seeds apart from every other use of the move streams.
constexpr uint64_t DailySalt = 0x7e55a70d'a11e0001ULL;

int64_t FirstDayTicks() {
    return Clock::TicksFromUtc(DailyNumber::FirstYear, DailyNumber::FirstMonth, DailyNumber::FirstDay, 0, 0, 0);
}

} // namespace

int DailyNumber::ForTicks(int64_t utcTicks) {
    const int64_t since = utcTicks - FirstDayTicks();
    // Needed before the division, which rounds toward zero: one tick before the first day would
    // otherwise give 1.
    if (since < 0) return 0;
    return static_cast<int>(std::min<int64_t>(since / TicksPerDay + 1, Last));
}

int64_t DailyNumber::StartTicks(int number) {
    // Numbers outside the range are clamped, so 0 starts when 1 does.
    return FirstDayTicks() + static_cast<int64_t>(std::clamp(number, 1, Last) - 1) * TicksPerDay;
}

uint64_t DailyNumber::Seed(int number) {
    RandomStream stream = RandomStream::ForMove(DailySalt, static_cast<uint32_t>(number));
    return stream.Bits();
}
