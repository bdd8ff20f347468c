// One synthesized sound: 16-bit mono PCM at SoundNames::SampleRate.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct SoundClip {
    std::string name;
    std::vector<int16_t> samples;
};
