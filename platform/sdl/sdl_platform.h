#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace zorv::platform {

// The real backend: an SDL2 window, input, audio and the frame timer's thread. Nothing plus a reason
// when SDL cannot start (no display).
//
// The environment variable ZORV_SCALE (fill, whole or fit) sets how the picture is enlarged for the
// whole run, over the reader's choice in the menu (see view_layout.h).
std::unique_ptr<Platform> createSdlPlatform(const Options& options, std::string* why);

}  // namespace zorv::platform
