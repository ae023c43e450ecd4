// Hooks and services: the defaults an engine starts with, and single services claimed once only.

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/error_box.h"
#include "engine/graphics/surface.h"
#include "engine/host/subsystems.h"
#include "tests/support/headless.h"
#include "tests/support/script_harness.h"

namespace zorv::testing {
namespace {

using namespace engine;

// An engine with no subsystem installed can be called everywhere: each service answers "none".
TEST(Services, DefaultsAnswerNotAvailable) {
  auto p = platform::test::headless("");
  ASSERT_TRUE(p);
  auto e = std::make_unique<Engine>(*p);
  EngineHooks& h = e->hooks;
  std::string name = "x.bmp";
  EXPECT_FALSE(h.archives.call(*e, name));
  EXPECT_EQ(name, "x.bmp");
  h.fileLog.call.note(*e, "x.bmp");
  EXPECT_FALSE(h.fileLog.call.has(*e, "x.bmp"));
  Surface s;
  EXPECT_EQ(h.imagePlugins.call(*e, s, "x.png", "png"), ImageRead::NotMine);
  EXPECT_TRUE(s.empty());
  EXPECT_TRUE(h.atPageTop.call(*e));
  h.paint.call(*e);
  h.animateTick.call(*e);
  h.messageWindow.call.hide(*e);
  EXPECT_EQ(h.whereText.call(*e), "");
  EXPECT_EQ(e->commands->find("mov", Block::Game), nullptr);
  // The error box still shows its message, and the program ends without a host.
  EXPECT_THROW(errorBox(*e, "t", "m"), ProgramEnd);
  EXPECT_NE(p->transcript().captured().find("msgbox\tt\tm\\n\\n"), std::string::npos);
}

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
