// player320 / player640: runs the compiled game in the current folder or in GAME_DIR.
#include <cstdio>
#include <memory>
#include <string>

#include "common/version.h"
#include "player/host/frame_size.h"
#include "player/host/player_host.h"
#include "platform/platform.h"

// Sets the program up in steps, each ending it early on failure: 2 for bad options, 1 when the
// game folder or the platform fails. Otherwise the exit code is what recordExit() returns for the
// host's result.
int main(int argc, char** argv) {
  using namespace zorv::platform;
  const std::string name = "player" + std::to_string(zorv::player::kFrameWidth);
  std::string why;
  auto options = parseOptions(argc, argv, &why);
  if (!options) {
    std::fprintf(stderr, "%s: %s\n%s", name.c_str(), why.c_str(), usage(name).c_str());
    return 2;
  }
  // Help and version return before the game folder is entered, so neither needs one; help wins if
  // both are set.
  if (options->help) {
    std::fputs(usage(name).c_str(), stdout);
    return 0;
  }
  if (options->version) {
    std::fputs(zorv::versionLine(name).c_str(), stdout);
    return 0;
  }
  if (!enterGameDir(*options, &why)) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), why.c_str());
    return 1;
  }
  auto platform = createPlatform(*options, &why);
  if (!platform) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), why.c_str());
    return 1;
  }
  int code;
  {
    // The inner block destroys the host while the platform it was given still exists, and before
    // recordExit() runs.
    auto host = std::make_unique<zorv::player::PlayerHost>(*platform);
    code = host->run();
  }
  return platform->recordExit(code);
}
