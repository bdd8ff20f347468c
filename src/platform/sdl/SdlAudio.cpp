#include "platform/sdl/SdlAudio.h"
#include "assets/sound/SoundNames.h"
#include "os/Log.h"
#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <utility>

// SDL2_mixer's functions, loaded when the sound starts (after the first frame) instead of at
// every start: the mixer brings a dozen decoder libraries the game's raw clips never use.
struct SdlMixerFunctions {
    decltype(&Mix_OpenAudio) OpenAudio;
    decltype(&Mix_CloseAudio) CloseAudio;
    decltype(&Mix_AllocateChannels) AllocateChannels;
    decltype(&Mix_QuickLoad_RAW) QuickLoad_RAW;
    decltype(&Mix_FreeChunk) FreeChunk;
    decltype(&Mix_HaltChannel) HaltChannel;
    decltype(&Mix_GroupAvailable) GroupAvailable;
    decltype(&Mix_GroupOldest) GroupOldest;
    decltype(&Mix_Volume) Volume;
    decltype(&Mix_PlayChannel) PlayChannel;
};

namespace {
constexpr int Channels = 16;
constexpr int BufferSamples = 512;   // about 12 ms: taps must sound at once
constexpr const char* MixerLibrary = "libSDL2_mixer-2.0.so.0";

template <typename F>
bool Resolve(void* handle, const char* name, F& out) {
    out = reinterpret_cast<F>(SDL_LoadFunction(handle, name));
    return out != nullptr;
}

// Loaded once and never unloaded; nullptr (after a warning) when the library is missing.
const SdlMixerFunctions* LoadMixer() {
    static SdlMixerFunctions mix{};
    static const bool loaded = [] {
        void* h = SDL_LoadObject(MixerLibrary);
        const bool ok = h && Resolve(h, "Mix_OpenAudio", mix.OpenAudio) && Resolve(h, "Mix_CloseAudio", mix.CloseAudio) &&
                        Resolve(h, "Mix_AllocateChannels", mix.AllocateChannels) &&
                        Resolve(h, "Mix_QuickLoad_RAW", mix.QuickLoad_RAW) && Resolve(h, "Mix_FreeChunk", mix.FreeChunk) &&
                        Resolve(h, "Mix_HaltChannel", mix.HaltChannel) && Resolve(h, "Mix_GroupAvailable", mix.GroupAvailable) &&
                        Resolve(h, "Mix_GroupOldest", mix.GroupOldest) && Resolve(h, "Mix_Volume", mix.Volume) &&
                        Resolve(h, "Mix_PlayChannel", mix.PlayChannel);
        if (!ok) Log::Warning(std::string("no audio: cannot load ") + MixerLibrary + ": " + SDL_GetError());
        return ok;
    }();
    return loaded ? &mix : nullptr;
}
}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open(std::vector<SoundClip> clips) {
    const SdlMixerFunctions* mix = LoadMixer();
    if (!mix) return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("no audio: ") + SDL_GetError());
        return nullptr;
    }
    // Mono 16-bit at the clips' own rate, so they play from memory unconverted.
    if (mix->OpenAudio(SoundNames::SampleRate, AUDIO_S16SYS, 1, BufferSamples) != 0) {
        Log::Warning(std::string("no audio: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    mix->AllocateChannels(Channels);
    std::unique_ptr<SdlAudio> audio(new SdlAudio());
    audio->mix = mix;
    audio->clips = std::move(clips);
    for (SoundClip& clip : audio->clips) {
        auto* bytes = reinterpret_cast<Uint8*>(clip.samples.data());
        Mix_Chunk* chunk = mix->QuickLoad_RAW(bytes, static_cast<Uint32>(clip.samples.size() * sizeof(int16_t)));
        if (chunk) audio->chunks.emplace(clip.name, chunk);
    }
    return audio;
}

SdlAudio::~SdlAudio() {
    mix->HaltChannel(-1);
    for (auto& [name, chunk] : chunks) mix->FreeChunk(chunk);
    chunks.clear();
    mix->CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Play(const std::string& clip, float volume) {
    auto it = chunks.find(clip);
    if (it == chunks.end()) return;
    // The volume is set before playing so the sound's first samples have it already; with every
    // channel busy the oldest sound gives way.
    int channel = mix->GroupAvailable(-1);
    if (channel < 0) channel = mix->GroupOldest(-1);
    if (channel < 0) return;
    mix->Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    mix->PlayChannel(channel, it->second, 0);
}
