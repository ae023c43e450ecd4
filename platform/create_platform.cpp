#include "common/byte_io.h"
#include "platform/headless/headless_platform.h"
#include "platform/sdl/sdl_platform.h"

namespace zorv::platform {

namespace {

std::unique_ptr<Platform> withCapture(std::unique_ptr<Platform> p, const Options& options, std::string* why) {
  if (p && !options.audioOut.empty() && !p->captureAudio(options.audioOut, why)) return nullptr;
  return p;
}

}  // namespace

std::unique_ptr<Platform> createPlatform(const Options& options, std::string* why) {
  if (!options.headless) return withCapture(createSdlPlatform(options, why), options, why);
  HeadlessSetup setup;
  if (!options.tape.empty()) {
    std::string reason;
    auto bytes = readFile(options.tape, &reason);
    if (!bytes) {
      if (why) *why = "cannot read the tape " + options.tape + ": " + reason;
      return nullptr;
    }
    setup.tapeText.assign(bytes->begin(), bytes->end());
    setup.tapeName = options.tape;
  }
  setup.transcriptPath = options.transcript;
  setup.shotsDir = options.shots;
  setup.idleLimitMs = options.idleLimitMs;
  return withCapture(createHeadlessPlatform(setup, why), options, why);
}

}  // namespace zorv::platform
