// Single services claimed once only.

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/host/subsystems.h"
#include "tests/support/script_harness.h"

namespace zorv::testing {
namespace {

using namespace engine;

TEST(Services, ASecondClaimFailsNamingBothClaimants) {
  ScriptHarness h;
  EngineHooks& hooks = h.engine().hooks;
  EXPECT_EQ(hooks.paint.owner(), "graphics");
  Hook painted = hooks.paint.call;
  try {
    hooks.paint.claim("movies", [](Engine&) {});
    FAIL() << "the second claim was taken";
  } catch (const ServiceClash& clash) {
    std::string what = clash.what();
    EXPECT_NE(what.find("paint"), std::string::npos) << what;
    EXPECT_NE(what.find("graphics"), std::string::npos) << what;
    EXPECT_NE(what.find("movies"), std::string::npos) << what;
  }
  EXPECT_EQ(hooks.paint.call, painted);  // the first claim stays in force
  // Installing the subsystems twice is the same fault, found at start-up.
  EXPECT_THROW(installSubsystems(h.engine()), ServiceClash);
}

}  // namespace
}  // namespace zorv::testing
