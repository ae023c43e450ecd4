// The core alone: an engine with no subsystem installed (this program links no subsystem library),
// whose every hook and service can be called and answers "none".

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/error_box.h"
#include "tests/support/headless.h"

namespace zorv::testing {
namespace {

using namespace engine;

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
  h.showText.call(*e, "line");  // without a message window a display line goes to the transcript only
  EXPECT_EQ(e->commands->find("mov", Block::Game), nullptr);
  // The error box still shows its message (with no place to name, nothing after it), and the program
  // ends without a host.
  EXPECT_THROW(errorBox(*e, "t", "m"), ProgramEnd);
  const std::string& lines = p->transcript().captured();
  EXPECT_NE(lines.find("text\tline\n"), std::string::npos) << lines;
  EXPECT_NE(lines.find("msgbox\tt\tm\n"), std::string::npos) << lines;
}

}  // namespace
}  // namespace zorv::testing
