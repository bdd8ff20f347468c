// The game's diagnostic log: plain lines at three levels, written to a replaceable sink.
#pragma once
#include <string>
#include <string_view>
#include <vector>

enum class LogLevel { Info, Warning, Error };

// "info", "warning" or "error", as every sink writes it.
const char* LogLevelName(LogLevel level);

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view line) = 0;
};

// Keeps every line in memory; tests install one to read what the game logged.
class MemoryLogSink : public LogSink {
public:
    struct Line { LogLevel level; std::string text; };
    void Write(LogLevel level, std::string_view line) override;
    bool Contains(std::string_view text) const;           // some line equals `text`
    bool ContainsPart(std::string_view fragment) const;   // some line contains `fragment`
    int Count(std::string_view text) const;
    void Clear() { lines.clear(); }
    std::vector<Line> lines;
};

class Log {
public:
    static void Info(std::string_view line);
    static void Warning(std::string_view line);
    static void Error(std::string_view line);
    static void Write(LogLevel level, std::string_view line);
    // nullptr restores the default sink (standard error). The sink is not owned.
    static void SetSink(LogSink* sink);
    // Lines below this level are dropped by the default stderr sink only.
    static void SetStderrLevel(LogLevel level);
};

// Installs a MemoryLogSink for the lifetime of the object.
class ScopedLogCapture {
public:
    ScopedLogCapture() { Log::SetSink(&sink); }
    ~ScopedLogCapture() { Log::SetSink(nullptr); }
    MemoryLogSink sink;
};
