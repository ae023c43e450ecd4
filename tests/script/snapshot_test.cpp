// The scenario's part of a saved game: its bytes, reading it back (also cut short or damaged), and
// putting it back into the running state.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "common/byte_io.h"
#include "engine/core/hooks.h"
#include "engine/script/script_snapshot.h"
#include "tests/support/script_harness.h"

namespace zorv::testing {
namespace {

using namespace engine;

TEST(ScriptSnapshot, BytesBothWays) {
  ScriptSnapshot snap;
  snap.num[0] = 1;
  snap.str[0] = "a";
  snap.num[199] = -2;
  snap.position = 0x10;
  snap.stack = {5, 0x01020304};
  Serializer out = Serializer::saving();
  syncScriptSnapshot(out, snap);
  std::vector<uint8_t> bytes = out.takeBytes();

  // Each local variable: its number (32-bit little-endian), then its string and a NUL.
  ASSERT_EQ(bytes.size(), 6u + 199 * 5 + 4 + 4 + 2 * 4);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 11),
            (std::vector<uint8_t>{1, 0, 0, 0, 'a', 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 21, bytes.end()),
            (std::vector<uint8_t>{0xFE, 0xFF, 0xFF, 0xFF, 0,             // variable 199
                                  0x10, 0, 0, 0,                           // position
                                  2, 0, 0, 0,                              // stack depth
                                  5, 0, 0, 0, 0x04, 0x03, 0x02, 0x01}));  // return positions

  ScriptSnapshot back;
  back.str[3] = "stale";
  Serializer in = Serializer::loading(bytes);
  syncScriptSnapshot(in, back);
  EXPECT_TRUE(in.ok());
  EXPECT_EQ(back.num, snap.num);
  EXPECT_EQ(back.str, snap.str);
  EXPECT_EQ(back.position, snap.position);
  EXPECT_EQ(back.stack, snap.stack);

  // Cut short: what is missing reads as 0 and empty.
  Serializer shortIn = Serializer::loading(std::span<const uint8_t>(bytes.data(), 8));
  syncScriptSnapshot(shortIn, back);
  EXPECT_EQ(back.num[0], 1);
  EXPECT_EQ(back.num[199], 0);
  EXPECT_EQ(back.position, 0);
  EXPECT_TRUE(back.stack.empty());
}

TEST(ScriptSnapshot, DamagedDataStaysInsideTheStackAndTheText) {
  ByteWriter w;
  for (int i = 0; i < kLocalCount; ++i) {
    w.writeI32(i);
    w.writeCString("");
  }
  w.writeI32(1 << 30);  // position far past the text
  w.writeI32(5000);     // deeper than the stack
  for (int i = 0; i < 5000; ++i) w.writeI32(-7);
  ScriptSnapshot snap;
  Serializer in = Serializer::loading(w.bytes());
  syncScriptSnapshot(in, snap);
  EXPECT_EQ(snap.stack.size(), static_cast<size_t>(CallStack::kDepth));

  ScriptHarness h;
  h.load("*define\ngame\n*start\n");
  restoreScriptSnapshot(h.script(), snap);
  EXPECT_EQ(h.script().position, h.script().text.end);
  EXPECT_EQ(h.script().stack.depth(), CallStack::kDepth);
  EXPECT_EQ(h.script().stack.positions()[0], 0);
  EXPECT_EQ(h.num(7), 7);
}

// The engine's saved state is each subsystem's part in turn; the scenario's part comes first.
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
  ScriptSnapshot saved;
  saved.str[1] = "xx";
  Serializer out = Serializer::saving();
  syncScriptSnapshot(out, saved);
  std::vector<uint8_t> bytes = out.takeBytes();
  Serializer in = Serializer::loading(bytes);
  syncScriptSnapshot(in, s.snapshot);
  s.vars.appendStr(1, "w");
  check("neww");
}

TEST(SavedState, TheEngineSyncsTheScenarioPartFirst) {
  ScriptHarness h;
  h.run("*define\ngame\n*start\nmov %0, 9:mov $1, \"x\"\ndefinereset\n");
  Engine& e = h.engine();
  Serializer out = Serializer::saving();
  syncSavedState(e, out);
  std::vector<uint8_t> bytes = out.takeBytes();
  Serializer own = Serializer::saving();
  syncScriptSnapshot(own, e.script.snapshot);
  std::vector<uint8_t> scenarioPart = own.takeBytes();
  ASSERT_GE(bytes.size(), scenarioPart.size());
  EXPECT_TRUE(std::equal(scenarioPart.begin(), scenarioPart.end(), bytes.begin()));
  EXPECT_EQ(e.script.snapshot.num[0], 9);

  ScriptHarness other;
  Serializer in = Serializer::loading(bytes);
  syncSavedState(other.engine(), in);
  EXPECT_TRUE(in.ok());
  EXPECT_EQ(other.script().snapshot.num[0], 9);
  EXPECT_EQ(other.script().snapshot.str[1], "x");
}

}  // namespace
}  // namespace zorv::testing
