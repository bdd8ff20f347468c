/*
 * Hands every synthesized clip to the page once, on construction; after that a sound crosses over
 * as just a name and a volume.
 */
#include "platform/web/WebAudio.h"
#include "platform/web/WebHaptics.h"
#include "assets/sound/SoundNames.h"
#include "assets/sound/SoundSynth.h"
#include <algorithm>
#include <emscripten.h>

// clang-format off
EM_JS(void, tv_audio_add_clip, (const char* name, const int16_t* samples, int count, int rate), {
    Module.tvAudio.addClip(UTF8ToString(name), samples >> 1, count, rate);
});
EM_JS(void, tv_audio_play, (const char* name, float volume), {
    Module.tvAudio.play(UTF8ToString(name), volume);
});
EM_JS(void, tv_audio_suspend, (int suspended), { Module.tvAudio.setSuspended(!!suspended); });
// clang-format on

WebAudio::WebAudio() {
    // The clips live only as long as this loop, and so do the sample pointers passed to the page.
    for (const SoundClip& clip : SoundSynth::MakeAll())
        tv_audio_add_clip(clip.name.c_str(), clip.samples.data(), static_cast<int>(clip.samples.size()), SoundNames::SampleRate);
}

void WebAudio::Play(const std::string& clip, float volume) {
    tv_audio_play(clip.c_str(), std::clamp(volume, 0.0f, 1.0f));
    // The buzz depends on the clip's name alone, so a sound played at volume 0 still buzzes.
    WebHaptics::SoundPlayed(clip);
}

void WebAudio::SetSuspended(bool suspended) { tv_audio_suspend(suspended ? 1 : 0); }
