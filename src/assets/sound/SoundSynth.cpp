#include "assets/sound/SoundSynth.h"
#include "assets/sound/SoundNames.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace {

constexpr float Pi = 3.14159265358979f;
constexpr float Rate = SoundNames::SampleRate;

// A mixing buffer of float samples in [-1, 1].
class Track {
public:
    explicit Track(float seconds) : s(static_cast<size_t>(seconds * Rate), 0.0f) {}

    // A decaying tone with a few partials: {ratio, amplitude, decay seconds}.
    struct Partial {
        float ratio, amp, decay;
    };
    void Tone(float start, float freq, float amp, std::initializer_list<Partial> partials, float attack = 0.003f) {
        const size_t first = static_cast<size_t>(start * Rate);
        for (size_t i = first; i < s.size(); ++i) {
            const float t = (i - first) / Rate;
            const float rise = t < attack ? 0.5f - 0.5f * std::cos(Pi * t / attack) : 1.0f;
            float v = 0;
            for (const Partial& p : partials) v += p.amp * std::exp(-t / p.decay) * std::sin(2 * Pi * freq * p.ratio * t);
            s[i] += amp * rise * v;
        }
    }
    // A sine whose pitch glides exponentially from f0 to f1 over `glide` seconds.
    void Sweep(float start, float f0, float f1, float glide, float amp, float decay) {
        const size_t first = static_cast<size_t>(start * Rate);
        double phase = 0;
        for (size_t i = first; i < s.size(); ++i) {
            const float t = (i - first) / Rate;
            const float f = f0 * std::pow(f1 / f0, std::min(t / glide, 1.0f));
            phase += 2 * Pi * f / Rate;
            const float rise = t < 0.002f ? 0.5f - 0.5f * std::cos(Pi * t / 0.002f) : 1.0f;
            s[i] += amp * rise * std::exp(-t / decay) * static_cast<float>(std::sin(phase));
        }
    }
    // A short burst of softened noise (the body of a click); a fixed generator keeps it repeatable.
    void Noise(float start, float amp, float decay) {
        const size_t first = static_cast<size_t>(start * Rate);
        uint32_t state = 0x9E3779B9u;
        float low = 0;
        for (size_t i = first; i < s.size(); ++i) {
            const float t = (i - first) / Rate;
            state = state * 1664525u + 1013904223u;
            const float white = (state >> 8) / 8388608.0f - 1.0f;
            low += 0.35f * (white - low);
            const float rise = t < 0.001f ? t / 0.001f : 1.0f;
            s[i] += amp * rise * std::exp(-t / decay) * low;
        }
    }

    // Fades the tail to silence, scales the peak to `peak` and converts to 16-bit.
    std::vector<int16_t> Finish(float peak, float fadeOut = 0.02f) {
        const size_t fade = std::min(s.size(), static_cast<size_t>(fadeOut * Rate));
        for (size_t k = 0; k < fade; ++k) {
            const float x = static_cast<float>(k) / fade;   // 0 at the very end
            s[s.size() - 1 - k] *= 0.5f - 0.5f * std::cos(Pi * x);
        }
        float max = 0;
        for (float v : s) max = std::max(max, std::fabs(v));
        const float gain = max > 0 ? peak / max : 0;
        std::vector<int16_t> out(s.size());
        for (size_t i = 0; i < s.size(); ++i) out[i] = static_cast<int16_t>(std::lround(std::clamp(s[i] * gain, -1.0f, 1.0f) * 32767));
        return out;
    }

private:
    std::vector<float> s;
};

float Note(int semitonesFromA4) { return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f); }

// A soft mallet: the fundamental rings, the bright fourth partial only touches the attack.
void Mallet(Track& t, float start, float freq, float amp, float ring) {
    t.Tone(start, freq, amp, {{1, 1.0f, ring}, {4, 0.3f, ring * 0.2f}, {2, 0.15f, ring * 0.5f}});
}

// A small bell: inharmonic partials that die away from the top.
void Bell(Track& t, float start, float freq, float amp, float ring) {
    t.Tone(start, freq, amp, {{1, 1.0f, ring}, {2.76f, 0.4f, ring * 0.45f}, {5.4f, 0.2f, ring * 0.2f}}, 0.002f);
}

std::vector<int16_t> Connect(int step) {
    // C major pentatonic from C5: every step of a chain sounds one note higher.
    static constexpr int scale[] = {3, 5, 7, 10, 12, 15, 17, 19};
    Track t(0.24f);
    Mallet(t, 0, Note(scale[step]), 1, 0.07f);
    return t.Finish(0.55f, 0.03f);
}

std::vector<int16_t> Merge(int variant) {
    static constexpr int chime[] = {10, 12, 15};   // G5, A5, C6
    Track t(0.5f);
    t.Sweep(0, 260, 780, 0.05f, 0.9f, 0.05f);
    Bell(t, 0.035f, Note(chime[variant]), 0.6f, 0.18f);
    Bell(t, 0.035f, Note(chime[variant] + 7), 0.25f, 0.12f);
    return t.Finish(0.6f, 0.05f);
}

std::vector<int16_t> ButtonClick() {
    Track t(0.05f);
    t.Tone(0, 1600, 0.7f, {{1, 1, 0.008f}}, 0.0008f);
    t.Noise(0, 0.5f, 0.004f);
    return t.Finish(0.45f, 0.01f);
}

std::vector<int16_t> RewardCoin() {
    Track t(0.42f);
    const auto coinTone = [&](float start, float f, float ring) {
        t.Tone(start, f, 1, {{1, 1.0f, ring}, {3, 0.18f, ring * 0.5f}, {5, 0.06f, ring * 0.3f}}, 0.002f);
    };
    coinTone(0, Note(14), 0.05f);      // B5
    coinTone(0.07f, Note(19), 0.14f);  // E6
    return t.Finish(0.5f, 0.04f);
}

std::vector<int16_t> LevelUp() {
    Track t(1.15f);
    static constexpr int arpeggio[] = {3, 7, 10, 15};   // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) Mallet(t, 0.09f * i, Note(arpeggio[i]), 0.8f, 0.18f);
    for (int n : {15, 19, 22}) Bell(t, 0.38f, Note(n), 0.45f, 0.35f);   // C6 E6 G6
    return t.Finish(0.6f, 0.1f);
}

}  // namespace

std::vector<int16_t> SoundSynth::Make(std::string_view name) {
    for (int i = 0; i < static_cast<int>(SoundNames::Connects.size()); ++i)
        if (name == SoundNames::Connects[i]) return Connect(i);
    for (int i = 0; i < static_cast<int>(SoundNames::Merges.size()); ++i)
        if (name == SoundNames::Merges[i]) return Merge(i);
    if (name == SoundNames::Button) return ButtonClick();
    if (name == SoundNames::RewardCoin) return RewardCoin();
    if (name == SoundNames::LevelUp) return LevelUp();
    return {};
}

std::vector<SoundClip> SoundSynth::MakeAll() {
    std::vector<SoundClip> clips;
    auto add = [&](const char* name) { clips.push_back({name, Make(name)}); };
    for (const char* n : SoundNames::Connects) add(n);
    for (const char* n : SoundNames::Merges) add(n);
    add(SoundNames::Button);
    add(SoundNames::RewardCoin);
    add(SoundNames::LevelUp);
    return clips;
}
