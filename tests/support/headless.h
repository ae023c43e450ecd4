// A headless platform with an in-memory transcript, for tests of the platform and of what runs on it.
// Folders and environment variables made for one test come from tests/support/scratch.h
// (testing::TempFolder, ScopedEnv).
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/headless/headless_platform.h"
#include "platform/services.h"
#include "tests/support/scratch.h"

namespace zorv::platform::test {

inline std::unique_ptr<Platform> headless(const std::string& tape, uint32_t idleLimitMs = 30000,
                                          const std::string& shots = "", uint32_t clockStartMs = 0) {
  HeadlessSetup setup;
  setup.tapeText = tape;
  setup.transcriptInMemory = true;
  setup.idleLimitMs = idleLimitMs;
  setup.shotsDir = shots;
  setup.clockStartMs = clockStartMs;
  std::string why;
  auto p = createHeadlessPlatform(setup, &why);
  EXPECT_TRUE(p) << why;
  return p;
}

}  // namespace zorv::platform::test
