// Synthesizes the game's sound effects (names in SoundNames.h) from tones and envelopes, so the
// game ships no audio files.
#pragma once
#include "assets/sound/SoundClip.h"
#include <cstdint>
#include <string_view>
#include <vector>

class SoundSynth {
public:
    static std::vector<SoundClip> MakeAll();
    // The samples of one clip; empty for a name that is not in SoundNames.
    static std::vector<int16_t> Make(std::string_view name);
};
