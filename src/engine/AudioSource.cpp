/*
 * Plays the clip at once through the audio device, or hands a positive delay to the engine.
 */
#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "os/AudioDevice.h"

void AudioSource::Play() const { AudioDevice::Current().Play(clip, volume); }

void AudioSource::PlayDelayed(float seconds) const {
    if (seconds <= 0) { Play(); return; }
    Engine::Current().PlayDelayed(clip, volume, seconds);
}
