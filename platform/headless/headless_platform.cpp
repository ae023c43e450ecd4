#include "platform/headless/headless_platform.h"

namespace zorv::platform {

// Placeholder until the headless backend lands.
std::unique_ptr<Platform> createHeadlessPlatform(const HeadlessSetup&, std::string* why) {
  if (why) *why = "the headless backend is not built yet";
  return nullptr;
}

}  // namespace zorv::platform
