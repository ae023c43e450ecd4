// Helpers shared by the platform tests: a headless platform with an in-memory transcript, a scratch
// folder that removes itself, and an environment variable set for one test.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/headless/headless_platform.h"
#include "platform/services.h"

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

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = systemTempFolder() + "/zorv-test-XXXXXX";
    path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
    EXPECT_FALSE(path_.empty());
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Sets (or with nullopt removes) a variable until the end of the scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace zorv::platform::test
