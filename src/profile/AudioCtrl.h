// The game's sound effects and the player's sound switch: every effect goes through PlayEffect,
// which plays nothing while sound is off. The switch is stored and survives restarts.
#pragma once
#include "engine/Component.h"
#include <string_view>
#include <vector>

class AudioSource;

class AudioCtrl : public Component {
public:
    static AudioCtrl* Instance;
    static constexpr std::string_view Key_EnableEffect = "Key_EnableEffect";

    // Sound sources of the scene.
    AudioSource* button = nullptr;
    std::vector<AudioSource*> connects;
    std::vector<AudioSource*> merges;
    AudioSource* rewardCoin = nullptr;
    AudioSource* levelUp = nullptr;

    // Plays `source` after `delayTime` seconds when positive, else at once; nothing while off.
    void PlayEffect(AudioSource* source, float delayTime) const;
    void SetEnableEffect(bool value);
    // Reads the stored switch (absent = on; anything but 1 = off).
    static bool IsEnableEffect();

    // The connect sound for a chain of `chainCount` blocks: index chainCount mod the count.
    AudioSource* GetConnectSource(int chainCount) const;
    // A merge sound chosen uniformly at random.
    AudioSource* GetRandomMergeSource() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool enableEffect = true;
};
