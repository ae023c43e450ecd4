// The reading mode that runs is shown after the window's title (and at the menu strip's right end,
// see the strip's drawing test), and taken away when it ends; the game's picture stays as it was.
#include <gtest/gtest.h>

#include "tests/support/script_harness.h"

namespace zorv::testing {
namespace {

TEST(ReadingMode, TheTitleEndsWithTheModeWhileItRuns) {
  struct Case {
    const char* name;
    const char* tape;
    const char* body;
    std::vector<std::string> titles;
  } cases[] = {
      // Auto mode from the menu, ended by a click.
      {"auto", "sleep 100\nmenu 40019\nsleep 300\nclick 5 5\nsleep 100\nclick 5 5\nsleep 100\nclick 5 5\nsleep 100\nclick 5 5\nsleep 100\nclick 5 5",
       "caption \"題\"\nあ@\nい@\nう@\nえ@\n", {"題", "題　オート", "題"}},
      // Skip to the next choice, which ends it.
      {"skip", "sleep 100\nmenu 40006\nsleep 500\nclick 20 20",
       "caption \"題\"\nあ@\nい@\nselnum %0,\"一\"\n", {"題", "題　スキップ", "題"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptHarness h(c.tape, 1000);
    Outcome o = h.run(std::string("*define\nmode_ext\nautomode_time 1000\ngame\n*start\ntextspeed 0\n") + c.body + "end\n");
    EXPECT_EQ(o.message, "");
    EXPECT_EQ(h.lines("title"), c.titles);
  }
}

}  // namespace
}  // namespace zorv::testing
