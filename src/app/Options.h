// The command line of the tessavoy program.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Options {
    bool help = false;
    bool version = false;
    bool stats = false;                   // print the player's statistics and exit
    std::string language;                 // empty: the system's
    std::string dataDir;                  // empty: the default data directory
    std::optional<uint64_t> seed;
    bool headless = false;
    std::optional<uint64_t> frames;
    std::optional<double> seconds;
    std::string script;
    bool autoplay = false;
    std::optional<int> games;
    std::string screenshot;
    int width = 540, height = 960;
    bool sizeGiven = false;
    std::optional<std::string> telemetryEndpoint;
    std::optional<float> adsLoadSeconds, adsFillRate, adsVideoSeconds;
    std::string verify;      // --verify FILE|CODE: check replays and exit
    std::string replayOut;   // --replay-out FILE: each ended game's replay, one a line
    std::string replay;      // --replay FILE|CODE: watch a replay
    bool daily = false;      // --daily [N]: play the daily puzzle, today's or number N
    std::optional<int> dailyNumber;
};

// Fills `out`; on a bad argument returns false with a one-line reason in `error`.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
const char* UsageText();
