// Frame time summary: longest, 99th percentile, and where the longest frames were.
#include "app/FrameStats.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <ctime>

namespace {
// The CPU time the calling thread has used so far.
double ThreadCpuMs() {
    // Seconds and nanoseconds are joined into milliseconds: 2 s and 500,000,000 ns give 2500.
    timespec now{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0) return 0;
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}
}

bool FrameStats::Wanted() {
    const char* value = std::getenv("TESSAVOY_FRAME_STATS");
    return value && std::string_view(value) == "1";
}

void FrameStats::Longest::Offer(double value, size_t at) {
    // Strictly greater, so on a tie the earlier frame stays, and a value of 0 leaves `frame` at 0,
    // meaning none.
    if (value <= ms) return;
    ms = value;
    frame = at;
}

void FrameStats::BeginFrame() {
    cpuAtStartMs = ThreadCpuMs();
    frameStart = std::chrono::steady_clock::now();
}

void FrameStats::EndFrame(uint64_t sceneLoads, double httpMs) {
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart).count();
    const double cpuMs = ThreadCpuMs() - cpuAtStartMs;
    frameMs.push_back(static_cast<float>(ms));
    // Taken after the push, so the first frame is number 1.
    const size_t at = frameMs.size();
    // If the load count rises from 3 to 4 during frame 10, frame 10 is skipped by `loaded` and
    // frame 11 by `sceneStarting`; frame 12 counts as steady again. The flag must therefore be
    // updated after the test below.
    const bool loaded = sceneLoads != lastSceneLoads;
    all.Offer(ms, at);
    if (!loaded && !sceneStarting) {
        steady.Offer(ms, at);
        busy.Offer(cpuMs + httpMs, at);
    }
    http.Offer(httpMs, at);
    lastSceneLoads = sceneLoads;
    sceneStarting = loaded;
}

std::string FrameStats::Summary() const {
    double p99 = 0;
    if (!frameMs.empty()) {
        std::vector<float> sorted = frameMs;
        // A zero-based index: 200 frames give 198, the second longest, and a single frame gives 0.
        // nth_element reorders its input, so it works on a copy and `frameMs` keeps its frame
        // order.
        const size_t at = std::min(sorted.size() - 1, sorted.size() * 99 / 100);
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(at), sorted.end());
        p99 = sorted[at];
    }
    char line[512];
    std::snprintf(line, sizeof line,
                  "frame-stats: frames=%zu longest_ms=%.3f p99_ms=%.3f longest_at=%zu steady_longest_ms=%.3f "
                  "steady_longest_at=%zu busy_longest_ms=%.3f busy_longest_at=%zu "
                  "http_longest_ms=%.3f http_longest_at=%zu",
                  frameMs.size(), all.ms, p99, all.frame, steady.ms, steady.frame, busy.ms, busy.frame,
                  http.ms, http.frame);
    return line;
}
