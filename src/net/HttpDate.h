// The Date header of an HTTP response, "Sun, 06 Nov 1994 08:49:37 GMT" (the one form servers
// send), as clock ticks; anything else, or a date that does not exist, is refused.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

class HttpDate {
public:
    static std::optional<int64_t> ParseTicks(std::string_view text);
};
