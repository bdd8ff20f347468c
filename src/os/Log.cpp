// The log's default stderr sink, the sink switch and the in-memory sink of tests.
#include "os/Log.h"

#include <cstdio>
#include <string>

const char* LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    // Reached only with a value outside the enum, such as a cast integer.
    return "info";
}

namespace {

class StderrSink : public LogSink {
public:
    void Write(LogLevel level, std::string_view line) override {
        // Compares by declaration order, Info < Warning < Error: with minLevel at Warning, info
        // lines are dropped and the other two pass.
        if (level < minLevel) return;
        // One buffer and one fwrite, so lines of a crash report do not interleave.
        std::string text = "[";
        text += LogLevelName(level);
        text += "] ";
        text += line;
        text += '\n';
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fflush(stderr);
    }
    LogLevel minLevel = LogLevel::Info;
};

// Built on first call, so code that logs during static initialisation finds a working sink.
// CurrentSink and SetStderrLevel share this one object, so a level set while another sink is
// installed holds once the default returns.
StderrSink& DefaultSink() {
    static StderrSink sink;
    return sink;
}

LogSink* installedSink = nullptr;

LogSink& CurrentSink() {
    if (installedSink) return *installedSink;
    return DefaultSink();
}

} // namespace

void MemoryLogSink::Write(LogLevel level, std::string_view line) {
    // The view may point into a temporary, so the text is copied.
    lines.push_back({level, std::string(line)});
}

bool MemoryLogSink::Contains(std::string_view text) const {
    return Count(text) > 0;
}

bool MemoryLogSink::ContainsPart(std::string_view fragment) const {
    for (const Line& line : lines) {
        if (line.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

// Counts whole lines only: "saved" does not match a line "saved twice", which ContainsPart would
// find.
int MemoryLogSink::Count(std::string_view text) const {
    int count = 0;
    for (const Line& line : lines) {
        if (line.text == text) ++count;
    }
    return count;
}

void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Warning(std::string_view line) { Write(LogLevel::Warning, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }

void Log::Write(LogLevel level, std::string_view line) {
    CurrentSink().Write(level, line);
}

// Only the pointer is kept, so a sink must be uninstalled before it is destroyed.
void Log::SetSink(LogSink* sink) { installedSink = sink; }

void Log::SetStderrLevel(LogLevel level) { DefaultSink().minLevel = level; }
