#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace zorv::platform {

// The real backend: an SDL2 window, input, audio and timer thread. Nothing plus a reason when SDL
// cannot start (no display).
std::unique_ptr<Platform> createSdlPlatform(const Options& options, std::string* why);

}  // namespace zorv::platform
