#include "platform/sdl/SdlAudio.h"
#include "assets/sound/SoundNames.h"
#include "platform/Log.h"
#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {
constexpr int Channels = 16;
constexpr int BufferSamples = 512;   // about 12 ms: taps must sound at once
}

std::unique_ptr<SdlAudio> SdlAudio::Open(std::vector<SoundClip> clips) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("no audio: ") + SDL_GetError());
        return nullptr;
    }
    // Mono 16-bit at the clips' own rate, so they play from memory unconverted.
    if (Mix_OpenAudio(SoundNames::SampleRate, AUDIO_S16SYS, 1, BufferSamples) != 0) {
        Log::Warning(std::string("no audio: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(Channels);
    std::unique_ptr<SdlAudio> audio(new SdlAudio());
    audio->clips = std::move(clips);
    for (SoundClip& clip : audio->clips) {
        auto* bytes = reinterpret_cast<Uint8*>(clip.samples.data());
        Mix_Chunk* chunk = Mix_QuickLoad_RAW(bytes, static_cast<Uint32>(clip.samples.size() * sizeof(int16_t)));
        if (chunk) audio->chunks.emplace(clip.name, chunk);
    }
    return audio;
}

SdlAudio::~SdlAudio() {
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : chunks) Mix_FreeChunk(chunk);
    chunks.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Play(const std::string& clip, float volume) {
    auto it = chunks.find(clip);
    if (it == chunks.end()) return;
    // The volume is set before playing so the sound's first samples have it already; with every
    // channel busy the oldest sound gives way.
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0) channel = Mix_GroupOldest(-1);
    if (channel < 0) return;
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    Mix_PlayChannel(channel, it->second, 0);
}
