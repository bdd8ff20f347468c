/*
 * Chooses sound sources and plays them subject to the player's switch. Awake publishes the object
 * as Instance and copies the stored switch into enableEffect; PlayEffect then consults only that
 * copy, which SetEnableEffect updates together with the store.
 */
#include "profile/AudioCtrl.h"
#include "engine/AudioSource.h"
#include "os/Log.h"
#include "store/PrefsStore.h"
#include "os/Random.h"

AudioCtrl* AudioCtrl::Instance = nullptr;

void AudioCtrl::Awake() {
    Instance = this;
    enableEffect = IsEnableEffect();
}

void AudioCtrl::OnDestroy() {
    // If another AudioCtrl has taken over Instance since, its pointer stays.
    if (Instance == this) Instance = nullptr;
}

void AudioCtrl::PlayEffect(AudioSource* source, float delayTime) const {
    if (!enableEffect || !source) return;
    if (delayTime > 0) source->PlayDelayed(delayTime);
    else source->Play();
}

void AudioCtrl::SetEnableEffect(bool value) {
    enableEffect = value;
    Prefs::SetInt(Key_EnableEffect, value ? 1 : 0);
}

bool AudioCtrl::IsEnableEffect() { return Prefs::GetInt(Key_EnableEffect, 1) == 1; }

AudioSource* AudioCtrl::GetConnectSource(int chainCount) const {
    if (connects.empty()) {
        Log::Error("AudioCtrl: no connect sounds configured");
        return nullptr;
    }
    const int n = static_cast<int>(connects.size());
    // The remainder of a negative count is negative, so n is added before the second remainder:
    // with 4 sounds, -1 gives -1 + 4 = 3, and 6 gives 2.
    return connects[static_cast<std::size_t>(((chainCount % n) + n) % n)];
}

AudioSource* AudioCtrl::GetRandomMergeSource() const {
    if (merges.empty()) {
        Log::Error("AudioCtrl: no merge sounds configured");
        return nullptr;
    }
    return merges[static_cast<std::size_t>(Random::Range(0, static_cast<int>(merges.size())))];
}
