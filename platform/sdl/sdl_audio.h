// The sound output: SDL audio at 44100 Hz, 16-bit stereo, its callback calling the mixer's pull.
#pragma once

#include <memory>

#include "platform/audio_device.h"

namespace zorv::platform {

// The device starts closed; open() returns false when there is no sound output (the program runs
// silent). SDL's audio subsystem is started by open() and ended by close().
std::unique_ptr<AudioDevice> createSdlAudioDevice();

}  // namespace zorv::platform
