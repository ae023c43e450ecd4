// Arbitrary bytes as a slot file ("save%d.dat"). The first byte chooses:
// - even: the reader alone. What it took survives being written and read again unchanged, and names
//   are never longer than their stores.
// - odd: a whole load on a running engine (pictures, cursors, music, the script position and stack,
//   the screen recomposed), in a game folder with a few pictures a file may name. An error box (a
//   picture a file names that does not exist) is a normal end.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "common/byte_io.h"
#include "engine/script/script_snapshot.h"
#include "engine/system/save_game.h"
#include "engine/system/save_slots.h"
#include "tests/graphics/pictures.h"
#include "tests/support/game_folder.h"
#include "tests/support/script_harness.h"

namespace {

using namespace zorv;
using namespace zorv::engine;

void require(bool ok) {
  if (!ok) std::abort();
}

std::vector<uint8_t> bytesOf(SavedGame& g, ScriptSnapshot& s) {
  Serializer out = Serializer::saving();
  syncSavedGame(out, g, s);
  return out.takeBytes();
}

void reader(std::span<const uint8_t> data) {
  static SavedGame g, again;
  static ScriptSnapshot s, sAgain;
  Serializer in = Serializer::loading(data);
  syncSavedGame(in, g, s);
  for (const SavedPicture& p : g.sprites) require(p.name.size() <= kSavedNameBytes);
  require(s.stack.size() <= static_cast<size_t>(CallStack::kDepth));
  const std::vector<uint8_t> bytes = bytesOf(g, s);
  Serializer back = Serializer::loading(bytes);
  syncSavedGame(back, again, sAgain);
  require(bytesOf(again, sAgain) == bytes);
}

testing::ScriptHarness& engineInFolder() {
  static testing::GameFolder game;
  static bool made = [] {
    game.addPicture("a.bmp", testing::solidPicture(4, 4, 0x102030));
    game.addPicture("b.bmp", testing::solidPicture(640, 480, 0x405060));
    return true;
  }();
  (void)made;
  static testing::ScriptHarness h("", 50, false);
  static bool ran = [] {
    h.run("*define\ngame\n*start\nmov %0,1\nend\n");
    return true;
  }();
  (void)ran;
  return h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::span<const uint8_t> rest(data + 1, size - 1);
  if (data[0] % 2 == 0) {
    reader(rest);
    return 0;
  }
  testing::ScriptHarness& h = engineInFolder();
  h.attempt([&] { loadSavedGame(h.engine(), rest); });
  const ScriptState& s = h.engine().script;
  require(s.position >= 0 && s.position <= s.text.end);
  return 0;
}
