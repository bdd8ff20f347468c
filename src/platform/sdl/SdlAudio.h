// Plays the synthesized clips through SDL2_mixer (loaded when the sound starts); several
// channels, so sounds overlap.
#pragma once
#include "assets/sound/SoundClip.h"
#include "os/AudioDevice.h"
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;
struct SdlMixerFunctions;

class SdlAudio : public AudioDevice {
public:
    // Opens the mixer and loads the clips (the game's synthesized ones); nullptr (after a
    // warning) when no device opens.
    static std::unique_ptr<SdlAudio> Open(std::vector<SoundClip> clips);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void Play(const std::string& clip, float volume) override;

private:
    SdlAudio() = default;
    const SdlMixerFunctions* mix = nullptr;     // SDL2_mixer, loaded by Open
    std::vector<SoundClip> clips;   // the chunks point into these samples
    std::unordered_map<std::string, Mix_Chunk*> chunks;
};
