// A sound source of the scene: a named clip played through the current audio device.
#pragma once
#include "engine/Component.h"
#include <string>

class AudioSource : public Component {
public:
    std::string clip;
    float volume = 1;
    void Play() const;
    void PlayDelayed(float seconds) const;
};
