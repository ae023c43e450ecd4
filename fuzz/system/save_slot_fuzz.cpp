// Arbitrary bytes as a slot file ("save%d.dat"). The first byte chooses:
// - even: the reader alone. What it took survives being written and read again unchanged, and names
//   are never longer than their stores.
// - odd: a whole load on a running engine (pictures, cursors, music, the script position and stack,
//   the screen recomposed), in a game folder with a few pictures a file may name, then a line of text
//   drawn in the window the file gave. An error box (a picture a file names that does not exist, a
//   window too small for a character) is a normal end.
// The mutator knows the file's fields from the one routine that writes them: it reads an input as the
// engine does, writes it back with the place of every field, and changes a few whole fields (a number
// to a value where sums overflow, a name to one the folder has) or cuts the file at a field, so that
// most inputs stay well-formed files with one bad value rather than random bytes.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <span>
#include <string_view>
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

// Numbers where the engine's sums, products and comparisons go wrong: the ends of the 32-bit range
// and values just inside them, the screen's edges, small counts.
constexpr int32_t kEdgeNumbers[] = {0,   1,    -1,    2,         3,          16,         26,      255,
                                    256, 479,  480,   639,       640,        1000,       65535,   65536,
                                    -640, 1 << 24,    INT32_MAX, INT32_MAX - 19, INT32_MAX - 7, INT32_MIN,
                                    INT32_MIN + 1,   -(1 << 24)};
// The file's fields before the first sprite record, and after the subroutine stack.
constexpr size_t kHeadFields = 46, kTailFields = 15;
constexpr std::string_view kNames[] = {"", "a.bmp", "b.bmp", ":c;a.bmp", ":a/2,100,0;b.bmp", "#ff0000", "black",
                                       "white", "missing.bmp"};

int32_t someNumber(std::minstd_rand& rng, int32_t was) {
  switch (rng() % 4) {
    case 0: return static_cast<int32_t>(static_cast<uint32_t>(was) + rng() % 33 - 16);
    case 1: return static_cast<int32_t>(rng() ^ (rng() << 16));
    default: return kEdgeNumbers[rng() % std::size(kEdgeNumbers)];
  }
}

std::string someName(std::minstd_rand& rng) {
  if (rng() % 4 != 0) return std::string(kNames[rng() % std::size(kNames)]);
  std::string s(rng() % 300, '\0');
  for (char& c : s) c = static_cast<char>(1 + rng() % 255);
  return s;
}

// Changes the fields at `marks` (in the order of the file) of `bytes`, last first, so that a name of
// another length leaves the places of the fields before it as they were.
void changeFields(std::vector<uint8_t>& bytes, std::vector<FieldMark> picked, std::minstd_rand& rng) {
  std::sort(picked.begin(), picked.end(), [](const FieldMark& a, const FieldMark& b) { return a.offset > b.offset; });
  for (const FieldMark& m : picked) {
    if (m.text) {
      const auto start = bytes.begin() + static_cast<ptrdiff_t>(m.offset);
      const auto nul = std::find(start, bytes.end(), uint8_t{0});
      const std::string name = someName(rng);
      bytes.insert(bytes.erase(start, nul), name.begin(), name.end());
    } else {
      int32_t was = 0;
      std::memcpy(&was, bytes.data() + m.offset, 4);
      const auto v = static_cast<uint32_t>(someNumber(rng, was));
      for (size_t k = 0; k < 4; ++k) bytes[m.offset + k] = static_cast<uint8_t>(v >> (8 * k));
    }
  }
}

}  // namespace

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
  std::minstd_rand rng(seed);
  if (size < 2 || rng() % 8 == 0) return LLVMFuzzerMutate(data, size, maxSize);
  SavedGame g;
  ScriptSnapshot s;
  Serializer in = Serializer::loading({data + 1, size - 1});
  syncSavedGame(in, g, s);
  std::vector<FieldMark> marks;
  Serializer out = Serializer::saving();
  out.markFields(&marks);
  syncSavedGame(out, g, s);
  std::vector<uint8_t> bytes = out.takeBytes();

  // The 256 sprite records and 200 variables are most of the fields but few of their kinds: most picks
  // go to the fields before the sprites (the text window, cursors, effect, pictures) and after the
  // stack (tint, music, modes).
  auto pick = [&]() -> const FieldMark& {
    const unsigned r = rng() % 8;
    if (r < 4) return marks[rng() % kHeadFields];
    if (r < 6) return marks[marks.size() - kTailFields + rng() % kTailFields];
    return marks[rng() % marks.size()];
  };
  std::vector<FieldMark> picked;
  for (unsigned n = 1 + rng() % 3; n > 0; --n) picked.push_back(pick());
  changeFields(bytes, picked, rng);
  // Now and then the file ends inside or just after a field, as a file cut short does.
  if (rng() % 8 == 0) {
    const FieldMark& m = pick();
    bytes.resize(std::min(bytes.size(), m.offset + rng() % 6));
  }
  if (bytes.size() + 1 > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
  // The first byte chooses the reader alone or a whole load; a whole load is the more telling.
  data[0] = rng() % 4 == 0 ? static_cast<uint8_t>(data[0] + 1) : data[0];
  std::memcpy(data + 1, bytes.data(), bytes.size());
  return bytes.size() + 1;
}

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
    e.graphics.screen.edit().windowEffect.duration = std::clamp(e.graphics.screen->windowEffect.duration, 0, 10);
    e.hooks.showText.call(e, "\x82\xa0\x82\xa2\x82\xa4");
  });
  const ScriptState& s = h.engine().script;
  require(s.position >= 0 && s.position <= s.text.end);
  return 0;
}
