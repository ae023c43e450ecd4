// Arbitrary bytes as a slot file ("save%d.dat"). The first byte chooses:
// - even: the reader alone. What it took survives being written and read again unchanged, and names
//   are never longer than their stores.
// - odd: a whole load on a running engine (pictures, cursors, music, the script position and stack,
//   the screen recomposed), in a game folder with a few pictures a file may name, then a line of text
//   drawn in the window the file gave. An error box (a picture a file names that does not exist, a
//   window too small for a character) is a normal end.
#include <algorithm>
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

// The face the tests pin, so that a crash found here is found again on another machine.
const bool kPinned = [] {
  return setenv("ZORV_FONT_FILE", "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", 1) == 0;
}();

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
  // One engine serves every input, so its virtual time adds up over the run: the idle limit (which
  // would end a run whose tape is over) is far beyond it. No wait of a load lasts: see below.
  static testing::ScriptHarness h("", 1u << 30, false);
  static bool ran = [] {
    h.run("*define\ngame\n*start\nmov %0,1\nend\n");
    return true;
  }();
  (void)ran;
  return h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || !kPinned) return 0;
  std::span<const uint8_t> rest(data + 1, size - 1);
  if (data[0] % 2 == 0) {
    reader(rest);
    return 0;
  }
  testing::ScriptHarness& h = engineInFolder();
  // A line drawn after the load meets the window the file gave (its cells, colours, pitches).
  h.attempt([&] {
    loadSavedGame(h.engine(), rest);
    // A file's slow speed, long window effect or a page full before the line ends would only make
    // the run wait.
    Engine& e = h.engine();
    e.text.window.edit().speed = 0;
    e.text.autoclickMs = 1;
    e.graphics.screen->windowEffect.duration = std::clamp(e.graphics.screen->windowEffect.duration, 0, 10);
    e.hooks.showText.call(e, "\x82\xa0\x82\xa2\x82\xa4");
  });
  const ScriptState& s = h.engine().script;
  require(s.position >= 0 && s.position <= s.text.end);
  return 0;
}
