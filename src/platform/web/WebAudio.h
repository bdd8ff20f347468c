// Plays the synthesized clips through WebAudio (js/audio.js). Browsers start audio only after
// a touch or key press, so sounds asked for before the first one are dropped.
#pragma once
#include "os/AudioDevice.h"
#include <string>

class WebAudio : public AudioDevice {
public:
    // Synthesizes every clip and hands its samples to the page.
    WebAudio();
    void Play(const std::string& clip, float volume) override;
    // The page went to the background (true) or came back.
    static void SetSuspended(bool suspended);
};
