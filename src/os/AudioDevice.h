// Where sound effects go: the mixer of a backend, or the silent device of tests and --headless.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Plays the named clip once, now. Unknown clips are ignored.
    virtual void Play(const std::string& clip, float volume) = 0;
    static AudioDevice& Current();
    static void Install(AudioDevice* device);   // not owned; nullptr restores the silent device
};

// Plays nothing and remembers what it was asked to play: the last HistoryLimit clips, and a
// count of all, so a long headless run does not grow without bound.
class SilentAudio : public AudioDevice {
public:
    static constexpr std::size_t HistoryLimit = 1024;
    void Play(const std::string& clip, float volume) override {
        ++playCount;
        if (played.size() >= HistoryLimit) played.erase(played.begin(), played.begin() + HistoryLimit / 2);
        played.push_back(clip);
    }
    std::vector<std::string> played;
    std::size_t playCount = 0;
};
