// Where sound effects go: the mixer of a backend, or the silent device of tests and --headless.
#pragma once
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

// Plays nothing and remembers what it was asked to play.
class SilentAudio : public AudioDevice {
public:
    void Play(const std::string& clip, float volume) override { played.push_back(clip); }
    std::vector<std::string> played;
};
