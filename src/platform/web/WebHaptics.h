// A short buzz on a phone that has one (navigator.vibrate, js/mobile.js): on a merge and on a
// level-up. It comes with the sound of those moments, so the sound switch silences both.
#pragma once
#include <string_view>

class WebHaptics {
public:
    // The buzz, in milliseconds, that goes with this clip; 0 for none.
    static int BuzzFor(std::string_view clip);
    // Buzzes for the clip, where the browser can.
    static void SoundPlayed(std::string_view clip);
};
