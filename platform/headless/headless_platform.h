#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace zorv::platform {

// What a headless run is given. Tests build one directly; programs get it from their Options.
struct HeadlessSetup {
  std::string tapeText;           // the tape's lines (empty: no input at all)
  std::string tapeName = "tape";  // the name tape errors give
  std::string transcriptPath;     // empty: no transcript file
  bool transcriptInMemory = false;  // keep the transcript for Transcript::captured()
  std::string shotsDir;           // where `shot NAME` writes NAME.png (the current folder when empty)
  uint32_t idleLimitMs = 30000;
};

// Nothing plus a reason when the tape has a bad line ("tape:3: unknown event 'clik'") or the
// transcript cannot be created.
std::unique_ptr<Platform> createHeadlessPlatform(const HeadlessSetup& setup, std::string* why);

}  // namespace zorv::platform
