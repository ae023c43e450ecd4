// The places kept beside every save, so that it survives an edited scenario: their file byte for
// byte, a reader that refuses garbage, and loads after edits.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/byte_io.h"
#include "engine/system/save_folder.h"
#include "engine/system/save_places.h"
#include "engine/system/save_slots.h"
#include "tests/support/game_folder.h"
#include "tests/support/script_harness.h"

namespace zorv::testing {
namespace {

namespace fs = std::filesystem;
using namespace engine;

std::vector<uint8_t> bytesOf(std::string_view s) { return {s.begin(), s.end()}; }

TEST(SavePlacesFile, SpelledOutByteForByte) {
  SavePlaces p{0x1122334455667788ull, 0x0102030405060708ull,
               {{"page3", true, "\x82\xa0@", 2, 3}, {"", false, "gosub *a", 0, 8}}};
  const std::string want = std::string("ZVPL") + std::string("\x01\0\0\0", 4) +
                           std::string("\x88\x77\x66\x55\x44\x33\x22\x11", 8) +
                           std::string("\x08\x07\x06\x05\x04\x03\x02\x01", 8) + std::string("\x02\0\0\0", 4) +
                           std::string("page3\0", 6) + std::string("\x01\0\0\0", 4) + std::string("\x82\xa0@\0", 4) +
                           std::string("\x02\0\0\0", 4) + std::string("\x03\0\0\0", 4) + std::string("\0", 1) +
                           std::string("\0\0\0\0", 4) + std::string("gosub *a\0", 9) + std::string("\0\0\0\0", 4) +
                           std::string("\x08\0\0\0", 4);
  EXPECT_EQ(savePlacesBytes(p), bytesOf(want));
  std::string why;
  std::optional<SavePlaces> back = readSavePlaces(bytesOf(want), &why);
  ASSERT_TRUE(back.has_value()) << why;
  EXPECT_EQ(*back, p);
}

TEST(SavePlacesFile, RefusesWhatTheEngineNeverWrites) {
  const std::vector<uint8_t> good = savePlacesBytes({1, 2, {{"a", true, "x", 1, 0}}});
  auto changed = [&](size_t at, std::string_view bytes) {
    std::vector<uint8_t> v = good;
    std::copy(bytes.begin(), bytes.end(), v.begin() + static_cast<ptrdiff_t>(at));
    return v;
  };
  std::vector<uint8_t> longer = good;
  longer.push_back(0);
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"nothing", {}},
      {"another file's start", changed(0, "ZVPX")},
      {"another version", changed(4, std::string("\x02", 1))},
      {"no places", changed(24, std::string("\0\0\0\0", 4))},
      {"a count far beyond the data", changed(24, "\xff\xff\xff\x7f")},
      {"a negative count", changed(24, "\xff\xff\xff\xff")},
      {"cut in its last place", std::vector<uint8_t>(good.begin(), good.end() - 3)},
      {"cut in a string", std::vector<uint8_t>(good.begin(), good.begin() + 29)},
      {"a byte after the last place", longer},
      {"a negative distance", changed(good.size() - 8, "\xff\xff\xff\xff")},
      {"a flag that is no flag", changed(30, std::string("\x02", 1))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string why;
    EXPECT_FALSE(readSavePlaces(c.bytes, &why).has_value());
    EXPECT_FALSE(why.empty());
  }
}

// Saves page 3 (inside a gosub) at a virtual time, from the window timer the waits run.
struct SaveAt {
  static inline uint32_t at = 0;
  static inline bool done = false;
  static void tick(Engine& e) {
    if (!done && e.platform.clock().now() >= at) done = writeSlot(e, 1);
  }
};

const std::string kGame =
    "*define\ngame\n*start\nmov %1,5\ngosub *chapter\n戻った\\\nend\n"
    "*chapter\nmov %2,6\n一頁目\\\n*middle\n二頁目\\\n三頁目@続き\\\n四頁目\\\nreturn\n";

std::string edited(std::string text, std::string_view from, std::string_view to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

int32_t at(const ScriptHarness& h, std::string_view utf8Text) {
  const std::string& t = const_cast<ScriptHarness&>(h).script().text.bytes;
  const size_t i = t.find(sjis(utf8Text));
  EXPECT_NE(i, std::string::npos) << utf8Text;
  return static_cast<int32_t>(i);
}

// Runs kGame to page 3 and saves it in slot 1 there: the offset of page 3, or -1 when that failed.
int32_t saveOnPage3() {
  // Page 1, a click, page 2, a click: page 3 waits at its @ when the save is made.
  ScriptHarness h("sleep 300\nclick 10 10\nsleep 300\nclick 10 10\nsleep 300\nclick 10 10\n", 500);
  SaveAt::at = 800;
  SaveAt::done = false;
  h.engine().hooks.timer.push_back(SaveAt::tick);
  h.load(kGame);
  EXPECT_EQ(h.run().title, "");
  EXPECT_TRUE(SaveAt::done);
  return SaveAt::done ? at(h, "三頁目") : -1;
}

TEST(SavePlaces, ASaveFindsItsPlacesInAnEditedScenario) {
  // Lines and a label inserted above, the page below changed: page 3 and the return point after the
  // gosub are found again.
  const std::string kEdited =
      edited(edited(edited(kGame, "*start\n", "*start\n;注\nmov %3,1\ngosub *new\n"), "\n*chapter\n",
                    "\n*new\nreturn\n*chapter\n"),
             "四頁目", "変えた四頁目");
  const struct {
    const char* what;
    std::string text;
    bool keepPlaces;  // the file of places stays beside the save
    bool loads;
    std::string place, returnPoint;  // where the load goes on (UTF-8 text at the position)
  } cases[] = {
      {"the same scenario", kGame, true, true, "三頁目", "戻った"},
      {"lines and a label inserted above, a page below changed", kEdited, true, true, "三頁目", "戻った"},
      {"page 3's line deleted", edited(kGame, "三頁目@続き\\\n", ""), true, false, "", ""},
      {"the saved label deleted", edited(kGame, "*middle\n", ""), true, false, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameFolder game;
    TempFolder data("data");
    ScopedEnv xdg("XDG_DATA_HOME", data.path());
    ASSERT_GE(saveOnPage3(), 0);
    ASSERT_TRUE(fs::exists(fallbackFolder().value_or("") + "/save1.places"));
    ScriptHarness again;
    again.load(c.text);
    bool loaded = false;
    const Outcome o = again.attempt([&] { loaded = readSlot(again.engine(), 1); });
    EXPECT_EQ(loaded, c.loads);
    if (c.loads) {
      EXPECT_EQ(o.boxes, 0);
      EXPECT_EQ(again.script().position, at(again, c.place));
      ASSERT_EQ(again.script().stack.depth(), 1);
      EXPECT_EQ(again.script().stack.positions()[0], at(again, c.returnPoint) - 1);
      EXPECT_EQ(again.num(1), 5);
      EXPECT_EQ(again.num(2), 6);
    } else {
      EXPECT_EQ(o.boxes, 1);
      EXPECT_EQ(o.title, "エラー");
      EXPECT_NE(o.message.find("save1.dat"), std::string::npos) << o.message;
      ASSERT_EQ(again.lines("load").size(), 1u);
      EXPECT_EQ(again.lines("load")[0].rfind("save1.dat\trefused\t", 0), 0u);
    }
  }
}

// A save without our file beside it (copied from another machine), or beside it our file of another
// save, loads as it always did: at the offset it holds.
TEST(SavePlaces, ASaveWithoutItsPlacesLoadsAtItsOffset) {
  for (const bool otherSave : {false, true}) {
    SCOPED_TRACE(otherSave ? "the places of another save" : "no places");
    GameFolder game;
    TempFolder data("data");
    ScopedEnv xdg("XDG_DATA_HOME", data.path());
    const int32_t saved = saveOnPage3();
    ASSERT_GE(saved, 0);
    const std::string places = fallbackFolder().value_or("") + "/save1.places";
    if (otherSave) {
      std::vector<uint8_t> save = readFile(game.path() + "/save1.dat").value();
      save[4] ^= 1;  // the bold flag: another save of the same game
      ASSERT_TRUE(writeFile(game.path() + "/save1.dat", save));
    } else {
      fs::remove(places);
    }
    ScriptHarness again;
    again.load(edited(kGame, "*start\n", "*start\n;注\n"));
    bool loaded = false;
    const Outcome o = again.attempt([&] { loaded = readSlot(again.engine(), 1); });
    EXPECT_TRUE(loaded);
    EXPECT_EQ(o.boxes, 0);
    EXPECT_EQ(again.script().position, saved);
  }
}

}  // namespace
}  // namespace zorv::testing
