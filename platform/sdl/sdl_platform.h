#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace zorv::platform {

// The real backend: an SDL2 window, input, audio and the frame timer's thread. Nothing plus a reason
// when SDL cannot start (no display).
//
// The environment variable ZORV_SCALE=fit scales the picture to fill the window or screen exactly
// (aspect kept); by default it is shown at the largest whole multiple that fits.
std::unique_ptr<Platform> createSdlPlatform(const Options& options, std::string* why);

}  // namespace zorv::platform
