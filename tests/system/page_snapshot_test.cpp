// The page-top copy of the saved game, refreshed before every statement while the page is empty:
// it copies only the parts whose revision moved, so a writer that goes round its part's revision must
// be caught, by name, and a copy refreshed part by part must save the same bytes as a full capture.
#include <gtest/gtest.h>

#include "engine/script/script_snapshot.h"
#include "engine/script/statement_loop.h"
#include "engine/system/save_game.h"
#include "engine/system/save_slots.h"
#include "tests/graphics/pictures.h"
#include "tests/support/game_folder.h"
#include "tests/support/script_harness.h"

namespace zorv::testing {
namespace {

using namespace engine;

struct PictureFolder : GameFolder {
  PictureFolder() {
    addPicture("l.bmp", solidPicture(40, 100, 0xc08040));
    addPicture("s.bmp", solidPicture(16, 8, 0x00ff00));
  }
};

// Every part written at the top of the page, then the page's first text.
constexpr std::string_view kPageTop =
    "*define\ngame\n*start\n"
    "setwindow 10,20,15,5,24,24,2,4,30,0,1,#aabbcc,4,8,400,200\n"
    "bg #102030,1\nld c,\"l.bmp\",1\nlsp 200,\"s.bmp\",10,20\nmsp 200,5,5\nmonocro #ff8000\nnega 1\n"
    "rmode 0\nmov %3,9\nmov $4,\"x\"\nあ\nend\n";

// A write to one part, either through its writer (`counted`) or round it, as a careless writer
// would: through a const view cast away, which changes the part but not its revision.
template <class T>
T& written(const T& part, bool counted, T& (*edit)(Engine&), Engine& e) {
  return counted ? edit(e) : const_cast<T&>(part);
}

struct Breach {
  std::string_view part;  // the name the check reports
  void (*write)(Engine& e, bool counted);
};

const Breach kBreaches[] = {
    {"message window",
     [](Engine& e, bool c) {
       written(*e.text.window, c, +[](Engine& en) -> TextWindow& { return en.text.window.edit(); }, e).bold ^= 1;
     }},
    {"click-wait cursors",
     [](Engine& e, bool c) {
       written(e.text.cursors[1], c, +[](Engine& en) -> CursorSlot& { return en.text.cursors.edit(1); }, e).offsetX += 3;
     }},
    {"message history",
     [](Engine& e, bool c) {
       if (c)
         e.text.lookback.append("\x82\xa0");
       else
         const_cast<std::string&>(e.text.lookback.text()) += "\x82\xa0";
     }},
    {"screen settings",
     [](Engine& e, bool c) {
       written(*e.graphics.screen, c, +[](Engine& en) -> ScreenSettings& { return en.graphics.screen.edit(); }, e)
           .bgName = "white";
     }},
    {"standing pictures",
     [](Engine& e, bool c) {
       written(e.graphics.stands[1], c, +[](Engine& en) -> StandSlot& { return en.graphics.stands.edit(1); }, e).x += 5;
     }},
    {"sprites",
     [](Engine& e, bool c) {
       written(e.graphics.sprites[200], c, +[](Engine& en) -> SpriteSlot& { return en.graphics.sprites.edit(200); }, e)
           .visible ^= 1;
     }},
    {"sound",
     [](Engine& e, bool c) {
       written(*e.media.sound, c, +[](Engine& en) -> SoundSettings& { return en.media.sound.edit(); }, e).cdTrack = 4;
     }},
    {"right-click mode",
     [](Engine& e, bool c) {
       written(*e.system.systemMenu.rightClickEnabled, c,
               +[](Engine& en) -> int32_t& { return en.system.systemMenu.rightClickEnabled.edit(); }, e) = 7;
     }},
};

// The statement loop's refresh, both copies, without its stop at a difference.
std::string_view refreshAndCheck(Engine& e) {
  SaveState& s = e.system.saves;
  takeScriptSnapshot(e.script);
  refreshSavedGame(e, s.page, s.pageMarks);
  return staleSnapshotPart(e, s.page, s.checkCopy);
}

TEST(PageSnapshot, AWriteRoundARevisionIsNamedAndACountedOneIsTaken) {
  for (const Breach& b : kBreaches) {
    SCOPED_TRACE(std::string(b.part));
    PictureFolder game;
    ScriptHarness h;
    ASSERT_EQ(h.run(kPageTop).message, "");
    Engine& e = h.engine();
    ASSERT_EQ(refreshAndCheck(e), "");
    b.write(e, false);
    EXPECT_EQ(refreshAndCheck(e), b.part);
    // The part's writer moves its revision: the next refresh takes the part whole, the missed write too.
    b.write(e, true);
    EXPECT_EQ(refreshAndCheck(e), "");
  }
}

// The scenario's part keeps its own copy; it is checked with the rest.
TEST(PageSnapshot, TheScenariosPartIsCheckedToo) {
  ScriptHarness h;
  ASSERT_EQ(h.run("*define\ngame\n*start\nmov %3,9\nend\n").message, "");
  Engine& e = h.engine();
  ASSERT_EQ(refreshAndCheck(e), "");
  auto check = [&] { return staleSnapshotPart(e, e.system.saves.page, e.system.saves.checkCopy); };
  e.script.vars.setNum(3, 10);  // changed after the scenario's snapshot was taken
  EXPECT_EQ(check(), "local variables");
  takeScriptSnapshot(e.script);
  e.script.position += 1;
  EXPECT_EQ(check(), "script position");
  EXPECT_EQ(refreshAndCheck(e), "");
}

// Every part moved at the top of the page, refreshed before each statement: the copy saves exactly
// the bytes of a full capture of the same state.
TEST(PageSnapshot, ARefreshedCopySavesTheBytesOfAFullCapture) {
  PictureFolder game;
  ScriptHarness h;
  ASSERT_EQ(h.run(kPageTop).message, "");
  Engine& e = h.engine();
  // `end` came after the page's first text: the copy is the page's top, before "あ".
  const std::vector<uint8_t> refreshed = savedGameBytes(e);
  const SavedGame pageTop = e.system.saves.page;
  EXPECT_EQ(pageTop.rightClickEnabled, 0);
  EXPECT_EQ(pageTop.sprites[200].x, 15);
  EXPECT_EQ(pageTop.negaMode, 1);
  EXPECT_EQ(pageTop.lookbackPages, 0);

  // The same state captured whole: run the page's statements again up to its text, and capture.
  PictureFolder again;
  ScriptHarness whole;
  ASSERT_EQ(whole.run(std::string(kPageTop.substr(0, kPageTop.find("あ"))) + "end\n").message, "");
  captureSavedGame(whole.engine(), whole.engine().system.saves.page);
  EXPECT_EQ(whole.engine().system.saves.page, pageTop);
  EXPECT_EQ(savedGameBytes(whole.engine()), refreshed);
}

// A part assigned over whole (a reset to its start values) is a write like any other: its revision
// moves on, never back to the count of the part it was assigned from.
TEST(PageSnapshot, APartAssignedOverCountsAWrite) {
  Revised<int32_t> part{1};
  RevisedSlots<SpriteSlot, 2> slots;
  slots.edit(1).x = 5;
  const uint64_t before = part.revision(), tableBefore = slots.revision(), slotBefore = slots.revision(1);
  part = Revised<int32_t>{2};
  slots = RevisedSlots<SpriteSlot, 2>{};
  EXPECT_NE(part.revision(), before);
  EXPECT_NE(slots.revision(), tableBefore);
  EXPECT_NE(slots.revision(1), slotBefore);
  LookbackBuffer history;
  history.append("\\");
  const uint64_t historyBefore = history.revision(), rewritesBefore = history.rewrites();
  history = LookbackBuffer{};
  EXPECT_NE(history.revision(), historyBefore);
  EXPECT_NE(history.rewrites(), rewritesBefore);
}

// In the debug and sanitizer builds the statement loop's own refresh stops the run at a missed write.
TEST(PageSnapshotDeathTest, TheStatementLoopStopsAtAMissedWrite) {
  if (!kCheckSnapshots) GTEST_SKIP() << "the cross-check is built into the debug and sanitizer builds only";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ScriptHarness h;
  ASSERT_EQ(h.run("*define\ngame\n*start\nend\n").message, "");
  Engine& e = h.engine();
  const_cast<std::string&>(e.text.lookback.text()) += "\x82\xa0";
  EXPECT_DEATH(takeSnapshot(e), "missed a change to the message history");
}

}  // namespace
}  // namespace zorv::testing
