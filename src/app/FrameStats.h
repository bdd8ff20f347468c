// With TESSAVOY_FRAME_STATS=1 the app times every engine step and prints one summary line on
// stderr at exit, for the tools that show no frame stalls:
//   frame-stats: frames=F longest_ms=X p99_ms=X longest_at=N steady_longest_ms=X
//                steady_longest_at=N busy_longest_ms=X busy_longest_at=N http_longest_ms=X
//                http_longest_at=N
// Times are real time, except "busy". "steady" leaves out the frames that build a scene (the
// one that loads it and the next, where its components start): building a scene is slow for
// its own reasons. "http" is the real time a frame spent inside the HTTP client. "busy" is a
// steady frame's CPU time plus its HTTP time: the frame without its waits for the disk (every
// prefs set is durable) or for a CPU the scheduler gave to someone else, but with every wait
// the HTTP client might cause. Frames count from 1; 0 means none.
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class FrameStats {
public:
    static bool Wanted();
    // `sceneLoads`: the engine's scene load count before the first frame.
    explicit FrameStats(uint64_t sceneLoads) : lastSceneLoads(sceneLoads) {}

    void BeginFrame();
    // `sceneLoads`: the engine's count after the frame; `httpMs`: the frame's time in HTTP calls.
    void EndFrame(uint64_t sceneLoads, double httpMs);
    std::string Summary() const;

private:
    struct Longest {
        double ms = 0;
        size_t frame = 0;
        void Offer(double value, size_t at);
    };
    std::vector<float> frameMs;
    Longest all, steady, busy, http;
    uint64_t lastSceneLoads;
    bool sceneStarting = true;   // the first frame starts the scene loaded before the loop
    std::chrono::steady_clock::time_point frameStart;
    double cpuAtStartMs = 0;
};
