// The device in force, or a silent one when no backend installed a mixer.
#include "os/AudioDevice.h"

namespace {

SilentAudio& Silent() {
    static SilentAudio silent;
    return silent;
}

AudioDevice* installed = nullptr;

} // namespace

AudioDevice& AudioDevice::Current() { return installed ? *installed : Silent(); }

void AudioDevice::Install(AudioDevice* device) { installed = device; }
