/*
 * Sends each log line to the browser console and keeps the latest ones in a bounded queue, which
 * RecentJson turns into JSON text.
 */
#include "os/web/WebLog.h"
#include "os/Json.h"
#include <emscripten.h>

// clang-format off
EM_JS(void, tv_console, (int level, const char* line, int length), {
    const text = UTF8ToString(line, length);
    if (level === 2) console.error(text); else if (level === 1) console.warn(text); else console.info(text);
});
// clang-format on

void WebLog::Write(LogLevel level, std::string_view line) {
    // The script tests these numbers, 2 for error and 1 for warning, so LogLevel's order matters
    // here.
    tv_console(static_cast<int>(level), line.data(), static_cast<int>(line.size()));
    if (recent.size() >= Keep) recent.pop_front();
    recent.push_back({level, std::string(line)});
}

std::string WebLog::RecentJson() const {
    Json lines = Json::array();
    for (const Line& l : recent) lines.push_back(Json{{"level", LogLevelName(l.level)}, {"text", l.text}});
    return lines.dump(-1, ' ', false, Json::error_handler_t::replace);
}
