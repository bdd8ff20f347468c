// The game's log in the browser: each line to the console at its level, and the latest lines
// kept for the page's test hook.
#pragma once
#include "os/Log.h"
#include <cstddef>
#include <deque>
#include <string>

class WebLog : public LogSink {
public:
    static constexpr std::size_t Keep = 200;
    void Write(LogLevel level, std::string_view line) override;
    // The kept lines as a JSON array of {"level":…, "text":…}.
    std::string RecentJson() const;

private:
    struct Line {
        LogLevel level;
        std::string text;
    };
    std::deque<Line> recent;
};
