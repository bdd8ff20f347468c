// The server's Date header: the one form servers send is read to the second; anything else,
// and a date that does not exist, is refused rather than misread.
#include "net/HttpDate.h"
#include "os/Clock.h"

#include <gtest/gtest.h>

TEST(HttpDate, ReadsTheServersForm) {
    EXPECT_EQ(HttpDate::ParseTicks("Sun, 06 Nov 1994 08:49:37 GMT"), Clock::TicksFromUtc(1994, 11, 6, 8, 49, 37));
    EXPECT_EQ(HttpDate::ParseTicks("Sat, 26 Dec 2026 23:59:59 GMT"), Clock::TicksFromUtc(2026, 12, 26, 23, 59, 59));
    EXPECT_EQ(HttpDate::ParseTicks("Tue, 29 Feb 2028 00:00:00 GMT"), Clock::TicksFromUtc(2028, 2, 29, 0, 0, 0));
    EXPECT_EQ(HttpDate::ParseTicks("Wed, 31 Dec 2025 23:59:60 GMT"), Clock::TicksFromUtc(2025, 12, 31, 23, 59, 59))
        << "a leap second is the minute's last second";
}

TEST(HttpDate, RefusesAnythingElse) {
    for (const char* text : {"", "Sun, 06 Nov 1994 08:49:37 UTC", "Sunday, 06-Nov-94 08:49:37 GMT",
                             "Sun Nov  6 08:49:37 1994", "Sun, 6 Nov 1994 08:49:37 GMT", "Sun, 06 Nov 1994 08:49:37 GMT ",
                             "Xyz, 06 Nov 1994 08:49:37 GMT", "Sun, 06 Foo 1994 08:49:37 GMT", "Sun, 31 Apr 2026 08:49:37 GMT",
                             "Sun, 29 Feb 2027 08:49:37 GMT", "Sun, 00 Nov 1994 08:49:37 GMT", "Sun, 06 Nov 1994 24:00:00 GMT",
                             "Sun, 06 Nov 1994 08:60:00 GMT", "Sun, 06 Nov 19a4 08:49:37 GMT", "Sun, 06 Nov 1969 08:49:37 GMT"})
        EXPECT_EQ(HttpDate::ParseTicks(text), std::nullopt) << '"' << text << '"';
}
