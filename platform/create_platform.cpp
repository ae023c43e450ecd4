#include <signal.h>

#include "common/byte_io.h"
#include "platform/headless/headless_platform.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/shutdown_signals.h"

namespace zorv::platform {

namespace {

std::unique_ptr<Platform> createBackend(const Options& options, std::string* why) {
  if (!options.headless) return createSdlPlatform(options, why);
  HeadlessSetup setup;
  if (!options.tape.empty()) {
    std::string reason;
    auto bytes = readFile(options.tape, &reason, kTapeFileLimit);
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
  setup.scale = options.scale;
  return createHeadlessPlatform(setup, why);
}

}  // namespace

std::unique_ptr<Platform> createPlatform(const Options& options, std::string* why) {
  std::unique_ptr<Platform> platform = createBackend(options, why);
  if (!platform) return nullptr;
  if (!options.audioOut.empty() && !platform->captureAudio(options.audioOut, why)) return nullptr;
  installShutdownSignals();
  // A file grown past the size limit the process was given fails its write (EFBIG) like a full disk,
  // with the error box and the reason, instead of killing the program with the save half written.
  ::signal(SIGXFSZ, SIG_IGN);
  return platform;
}

}  // namespace zorv::platform
