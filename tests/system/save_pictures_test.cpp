// Saving and loading seen on the screen, against golden pictures: a page saved in its middle comes
// back from its first character with the pictures and the music of that moment, and the slot menu's
// look (title, dated and empty slots, the highlight).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>

#include "engine/system/save_slots.h"
#include "platform/png_file.h"
#include "tests/graphics/pictures.h"
#include "tests/media/sound_fixtures.h"
#include "tests/platform_glyphs/installed_fonts.h"
#include "tests/support/game_folder.h"
#include "tests/support/script_harness.h"
#include "tests/support/golden_picture.h"
#include "tests/system/sharp_check.h"

namespace zorv::testing {
namespace {

namespace fs = std::filesystem;
using namespace engine;

class SavePictures : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(requireIpaFonts()); }
  ScopedEnv font_{"ZORV_FONT_FILE", kIpaGothic};
};

// Until the right-click menu calls them, the save and the load run where a menu would: inside the
// waits, here from the window timer the waits dispatch (every 100 ms).
struct TimedSlots {
  static inline uint32_t saveAt = 0, loadAt = 0;
  static inline int done = 0;
  static void tick(Engine& e) {
    const uint32_t now = e.platform.clock().now();
    if (done == 0 && now >= saveAt) {
      writeSlot(e, 1);
      done = 1;
    } else if (done == 1 && now >= loadAt) {
      if (readSlot(e, 1)) e.script.loadPerformed = true;
      done = 2;
    }
  }
};

TEST_F(SavePictures, APageSavedInItsMiddleComesBackFromItsStart) {
  GameFolder game;
  game.addPicture("bg.bmp", solidPicture(640, 480, 0x305070));
  game.addPicture("ch.bmp", solidPicture(120, 300, 0xc09060));
  game.addPicture("s.bmp", solidPicture(40, 30, 0x20c040));
  game.write("loop.wav", waveBytes({}, 4410, sine(440, 44100)));
  // Page 1 shows "あいう" and waits (saved at 500); clicks lead to page 2, whose pictures differ; at
  // 2500 the load, which the next click lets through.
  ScriptHarness h("sleep 1000\nclick 10 10\nsleep 500\nclick 10 10\nsleep 1500\nclick 10 10", 2000);
  TimedSlots::saveAt = 500;
  TimedSlots::loadAt = 2500;
  TimedSlots::done = 0;
  h.engine().hooks.timer.push_back(TimedSlots::tick);
  for (uint32_t t : {900u, 2000u, 3500u}) h.snapshotAt(t);
  const Outcome o = h.run(
      "*define\ngame\n*start\nbg \"bg.bmp\",1\nld c,\":c;ch.bmp\",1\nlsp 5,\":c;s.bmp\",100,100\nprint 1\n"
      "waveloop \"loop.wav\"\nあいう@えお\\\nbg #000000,1\ncsp -1\nwavestop\nかきく@\nend\n");
  EXPECT_EQ(o.title + o.message, "");
  EXPECT_EQ(TimedSlots::done, 2);
  EXPECT_TRUE(fs::exists(game.path() + "/save1.dat"));
  EXPECT_FALSE(samePicture(h.snapshot(900), h.snapshot(2000)));
  // The loaded page is the saved page as it first showed, before its first click.
  EXPECT_TRUE(samePicture(h.snapshot(900), h.snapshot(3500)));
  EXPECT_EQ(compareGolden(h.snapshot(3500), "tests/system/golden/loaded-page.png"), "");
  const std::vector<std::string> sounds = h.lines("sound");
  ASSERT_FALSE(sounds.empty());
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "wave\tplay\tloop.wav\t1"), 2);
}

// Twelve slots, two of them saved: the load menu with slot 3 under the pointer; a click on an empty
// slot is refused, one on slot 3 takes it. Then a right click leaves the save menu.
TEST_F(SavePictures, TheSlotMenu) {
  GameFolder game;
  ScopedEnv zone("TZ", "UTC");
  ::tzset();
  struct tm when{};
  when.tm_year = 2026 - 1900;
  when.tm_mon = 2;  // March
  when.tm_mday = 4;
  when.tm_hour = 5;
  when.tm_min = 7;
  const time_t t = ::timegm(&when);
  for (const char* name : {"save1.dat", "save3.dat"}) {
    game.write(name, "");
    const struct timespec times[2] = {{t, 0}, {t, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (game.path() + "/" + name).c_str(), times, 0), 0);
  }
  // The same at twice the size: the 640x480 picture as before, and at 2x the text from the font.
  for (const double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    ScriptHarness h("sleep 100\nclick 600 400\nsleep 100\nmove 300 160\nsleep 100\nclick 300 130\nsleep 100\nclick 300 160\nsleep 100\nrclick 300 160",
                    1000, true, scale);
    h.snapshotAt(250);
    h.run("*define\nsavenumber 12\ngame\n*start\nbg #808080,1\nあいう@\nend\n");
    int got = -2;
    h.attempt([&] { got = slotMenu(h.engine(), SlotMenuKind::Load); });
    EXPECT_EQ(got, 2);
    EXPECT_EQ(compareGolden(h.snapshot(250), "tests/system/golden/slot-menu.png"), "");
    if (scale == 2.0) {
      EXPECT_EQ(doubledButTheText(h.snapshot(250), h.scaledSnapshot(250)), "");
      const ScriptHarness::ScaledPicture* two = h.scaledSnapshot(250);
      ASSERT_TRUE(two);
      EXPECT_EQ(compareGolden({two->pixels.data(), two->width, two->height}, "tests/system/golden/slot-menu-2x.png"), "");
    }
    // The save menu takes any slot; a right click leaves it with none.
    h.attempt([&] { got = slotMenu(h.engine(), SlotMenuKind::Save); });
    EXPECT_EQ(got, -1);
  }
  ::unsetenv("TZ");
  ::tzset();
}

}  // namespace
}  // namespace zorv::testing
