#include "platform/sdl/sdl_platform.h"

namespace zorv::platform {

// Placeholder until the SDL2 backend lands.
std::unique_ptr<Platform> createSdlPlatform(const Options&, std::string* why) {
  if (why) *why = "the SDL2 backend is not built yet";
  return nullptr;
}

}  // namespace zorv::platform
