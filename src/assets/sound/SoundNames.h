// Names of the synthesized sound clips, as AudioSource::clip and AudioDevice::Play take them.
// SoundSynth makes them: 16-bit mono PCM at 44100 Hz.
#pragma once
#include <array>

namespace SoundNames {

inline constexpr int SampleRate = 44100;

// Rising scale, one step per block in the chain.
inline constexpr std::array<const char*, 8> Connects{"connect0", "connect1", "connect2", "connect3",
                                                     "connect4", "connect5", "connect6", "connect7"};
inline constexpr std::array<const char*, 3> Merges{"merge0", "merge1", "merge2"};
inline constexpr const char* Button = "button";
inline constexpr const char* RewardCoin = "rewardCoin";
inline constexpr const char* LevelUp = "levelUp";

}  // namespace SoundNames
