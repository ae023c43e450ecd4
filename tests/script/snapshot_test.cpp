// The scenario's part of the page-top snapshot: following the live variables.

#include <gtest/gtest.h>

#include <memory>

#include "engine/script/script_snapshot.h"
#include "engine/script/script_state.h"

namespace zorv::testing {
namespace {

using namespace engine;

// Of a string that only grew, the snapshot copies what it gained; every other change (a new value,
// a clear, a snapshot read from a save) is copied whole. Whichever way, it holds the string as it is.
TEST(ScriptSnapshot, FollowsEveryChangeOfAString) {
  auto state = std::make_unique<ScriptState>();
  ScriptState& s = *state;
  auto check = [&](const char* expected) {
    takeScriptSnapshot(s);
    EXPECT_EQ(s.snapshot.str[1], expected);
    EXPECT_EQ(s.vars.str(1), expected);
  };
  s.vars.setStr(1, "abc");
  check("abc");
  s.vars.appendStr(1, "de");
  check("abcde");
  s.vars.appendStr(1, "f");
  s.vars.appendStr(1, "g");
  check("abcdefg");
  s.vars.setStr(1, "xyzxyzxyz");  // replaced by a longer text that does not start with the copy
  check("xyzxyzxyz");
  s.vars.setStr(1, "q");
  s.vars.appendStr(1, "rstuvwxyzab");  // replaced, then grown past the old length
  check("qrstuvwxyzab");
  s.vars.clearLocals();
  s.vars.appendStr(1, "new");
  check("new");

  // A snapshot read from a save is not a copy of the live string, even when it looks like a prefix.
  // (A load marks each string it read so.)
  s.snapshot.str[1] = "xx";
  s.snapshot.strRewrites[1] = UINT64_MAX;
  s.vars.appendStr(1, "w");
  check("neww");
}

}  // namespace
}  // namespace zorv::testing
