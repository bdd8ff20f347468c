// With TESSAVOY_FRAME_STATS=1 the app times every engine step in real time and prints one
// summary line on stderr at exit, for the tools that show no frame stalls:
//   frame-stats: frames=F longest_ms=X p99_ms=X longest_at=N steady_longest_ms=X
//                steady_longest_at=N waiting_frames=N nowait_longest_ms=X nowait_longest_at=N
//                http_longest_ms=X http_longest_at=N
// "steady" leaves out the frames that build a scene (the one that loads it and the next, where
// its components start): building a scene is slow for its own reasons. A waiting frame gave up
// the CPU to wait at least once (a voluntary context switch: a disk write of the prefs store, a
// socket, a lock); "nowait" is the longest steady frame that did not. "http" is the time a
// frame spent inside the HTTP client. Frames count from 1; 0 means none.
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
    Longest all, steady, noWait, http;
    size_t waitingFrames = 0;
    uint64_t lastSceneLoads;
    bool sceneStarting = true;   // the first frame starts the scene loaded before the loop
    std::chrono::steady_clock::time_point frameStart;
    long waitsAtStart = 0;
};
