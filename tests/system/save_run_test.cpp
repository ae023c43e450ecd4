// A game saved through the right-click menu by one run of the built engine and loaded through it by
// the next, as a reader quits and comes back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform_glyphs/installed_fonts.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch.h"

namespace zorv::testing {
namespace {

class SavesAcrossRuns : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(requireIpaFonts());
    std::filesystem::create_directories(dir_ / "game");
  }
  // Runs the game with `tape` (one event a line), after the shell command `before`; the transcript.
  std::string run(const std::string& tape, const std::string& before = "") {
    dir_.write("tape", tape);
    ProgramRun r = runEngine(dir_.path(), "--tape " + shellQuoted(dir_ / "tape") + " --idle-limit 1000 " +
                                              shellQuoted(dir_ / "game"), before);
    EXPECT_EQ(r.code, 0) << r.err;
    return r.transcript;
  }
  // The names in the game folder that a write left behind.
  std::vector<std::string> leftOver() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_ / "game"))
      if (entry.path().filename().string().find(".part") != std::string::npos) names.push_back(entry.path().filename());
    return names;
  }

  ScopedEnv font_{"ZORV_FONT_FILE", kIpaGothic};
  TempFolder dir_;
};

// Shift-JIS: "セーブ" and "ロード" as the menu's entries; the page shows "値" and %5, which only the
// first run sets before its page; the second run loads that page from the menu at its first wait.
TEST_F(SavesAcrossRuns, ASaveOfOneRunLoadsInTheNext) {
  dir_.write("game/0.txt",
             "*define\nrmenu \"\x83Z\x81\x5b\x83u\",save,\"\x83\x8d\x81\x5b\x83h\",load\nglobalon\ngame\n*start\n"
             "inc %200\nif %200 == 1 mov %5,42\n\x92\x6c%5@\nmov %1,%5\nend\n");
  // The menu of two entries: save at y = 212..239, load at y = 240..267; slot 1 of the slot menu at
  // y = 156..183; "はい" at (240, 280).
  const std::string saveTape = "sleep 500\nrclick 600 400\nsleep 500\nclick 300 220\nsleep 500\nclick 300 170\n"
                               "sleep 500\nclick 240 280\nsleep 500\nclick 600 400\n";
  std::string shown = run(saveTape);
  EXPECT_NE(shown.find("save\tsave1.dat\twritten\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("text\t値４２@\n"), std::string::npos) << shown;
  ASSERT_TRUE(std::filesystem::exists(dir_ / "game/save1.dat"));

  const std::string loadTape = "sleep 500\nrclick 600 400\nsleep 500\nclick 300 250\nsleep 500\nclick 300 170\n"
                               "sleep 500\nclick 240 280\nsleep 500\nclick 600 400\n";
  shown = run(loadTape);
  EXPECT_NE(shown.find("text\t値０@\n"), std::string::npos) << shown;
  ASSERT_NE(shown.find("load\tsave1.dat\n"), std::string::npos) << shown;
  // After the load the page shows the first run's value, from the saved page's top.
  EXPECT_NE(shown.find("text\t値４２@\n", shown.find("load\tsave1.dat\n")), std::string::npos) << shown;
}

// A damaged save, whatever its fault, is refused with the engine's words for it, naming the file; the
// game goes on from where the reader stood (its next text is shown) instead of ending in an error of
// the scenario.
TEST_F(SavesAcrossRuns, ADamagedSaveSaysSoAndTheGameGoesOn) {
  dir_.write("game/0.txt",
             "*define\nrmenu \"\x83Z\x81\x5b\x83u\",save,\"\x83\x8d\x81\x5b\x83h\",load\ngame\n*start\n"
             "\x92\x6c@\n\x82\xa0@\nend\n");
  const std::string saveTape = "sleep 500\nrclick 600 400\nsleep 500\nclick 300 220\nsleep 500\nclick 300 170\n"
                               "sleep 500\nclick 240 280\nsleep 500\nclick 600 400\nsleep 500\nclick 600 400\n";
  ASSERT_NE(run(saveTape).find("save\tsave1.dat\twritten\n"), std::string::npos);
  const std::string whole = readText(dir_ / "game/save1.dat");
  std::string random(whole.size(), '\0');
  uint32_t seed = 7;
  for (char& c : random) c = static_cast<char>((seed = seed * 1103515245 + 12345) >> 16);
  dir_.write("notes.txt", "a text file, linked where the save was\n");
  struct Case {
    const char* what;
    std::string bytes;  // empty: a link to the text file
    std::string reason;
  } cases[] = {
      {"cut to 100 bytes", whole.substr(0, 100), "(it ends at byte 100, before its last field)"},
      {"missing its last byte", whole.substr(0, whole.size() - 1), "before its last field)"},
      {"random", random, ""},
      {"a link to a text file", "", "before its last field)"},
  };
  const std::string loadTape = "sleep 500\nrclick 600 400\nsleep 500\nclick 300 250\nsleep 500\nclick 300 170\n"
                               "sleep 500\nclick 240 280\nsleep 500\nclick 600 400\nsleep 500\nclick 600 400\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(dir_ / "game/save1.dat");
    if (c.bytes.empty())
      std::filesystem::create_symlink(dir_ / "notes.txt", dir_ / "game/save1.dat");
    else
      dir_.write("game/save1.dat", c.bytes);
    const std::string shown = run(loadTape);
    const size_t box = shown.find("msgbox\tエラー\tセーブデータが壊れています：save1.dat ");
    ASSERT_NE(box, std::string::npos) << shown;
    EXPECT_NE(shown.find(c.reason, box), std::string::npos) << shown;
    EXPECT_EQ(shown.find("load\tsave1.dat\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("text\tあ@\n", box), std::string::npos) << shown;
    EXPECT_TRUE(shown.ends_with("exit\t0\n")) << shown;
  }
}

// A save larger than the file size limit the shell gave the engine (`ulimit -f`) fails like a full
// disk: the reader is told why, the temporary file goes, and the game goes on to its end.
TEST_F(SavesAcrossRuns, ASaveOverTheFileSizeLimitFailsWithTheReason) {
  // The page's string makes the save some 25 KB; the limit (6 KB in the shell's blocks of 512 bytes,
  // 12 KB in blocks of 1 KB) leaves room for the transcript.
  std::string grow;
  for (int i = 0; i < 7; ++i) grow += "add $0,$0\n";
  dir_.write("game/0.txt", "*define\nrmenu \"\x83Z\x81\x5b\x83u\",save,\"\x83\x8d\x81\x5b\x83h\",load\ngame\n*start\n"
                           "mov $0,\"" + std::string(200, 'x') + "\"\n" + grow + "\x92\x6c@\nend\n");
  const std::string saveTape = "sleep 500\nrclick 600 400\nsleep 500\nclick 300 220\nsleep 500\nclick 300 170\n"
                               "sleep 500\nclick 240 280\nsleep 500\nclick 600 400\nsleep 500\nclick 600 400\n";
  const std::string shown = run(saveTape, "ulimit -f 12");
  EXPECT_NE(shown.find("save\tsave1.dat\terror\tFile too large\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("msgbox\tエラー\tセーブファイルsave1.datを書き込めませんでした：File too large"), std::string::npos)
      << shown;
  EXPECT_TRUE(shown.ends_with("exit\t0\n")) << shown;
  EXPECT_FALSE(std::filesystem::exists(dir_ / "game/save1.dat"));
  EXPECT_EQ(leftOver(), std::vector<std::string>{});
}

// A save made on page 3 inside a gosub, then the scenario edited: lines and a label inserted above and
// a page below changed, the save loads on page 3 with the value it held and returns where the gosub
// was; with page 3's line deleted it is refused with a box and the game goes on; without the places
// kept beside it, it loads at its offset as it always did.
TEST_F(SavesAcrossRuns, ASaveMadeBeforeAnEditLoadsAtItsLineOrIsRefused) {
  const std::string head = "*define\nrmenu \"\x83Z\x81\x5b\x83u\",save,\"\x83\x8d\x81\x5b\x83h\",load\ngame\n";
  // Shift-JIS: "一\" and "二\" (pages 1 and 2), "三%5@" (page 3), "四\" below it, "戻%5@" after the gosub.
  const std::string chapter = "*chapter\n\x88\xea\\\n\x93\xf1\\\n*p3\n\x8e\x4f%5@\n";
  const std::string saved = head + "*start\nmov %5,42\ngosub *chapter\n\x96\xdf%5@\nend\n" + chapter +
                            "\x8e\x6c\\\nreturn\n";
  dir_.write("game/0.txt", saved);
  const std::string saveTape = "sleep 500\nclick 600 400\nsleep 500\nclick 600 400\nsleep 500\nrclick 600 400\n"
                               "sleep 500\nclick 300 220\nsleep 500\nclick 300 170\nsleep 500\nclick 240 280\n"
                               "sleep 500\nclose\nanswer yes\n";
  ASSERT_NE(run(saveTape).find("save\tsave1.dat\twritten\n"), std::string::npos);

  const std::string edited = head + "*intro\nmov %6,1\n*start\n;\x92\x8d\nmov %5,1\ngosub *chapter\n\x96\xdf%5@\nend\n" +
                             chapter + "\x8e\x6c\x89\xfc\\\nreturn\n";
  const std::string deleted = head + "*start\nmov %5,1\ngosub *chapter\n\x96\xdf%5@\nend\n" +
                              "*chapter\n\x88\xea\\\n\x93\xf1\\\n*p3\n\x8e\x6c\\\nreturn\n";
  // At page 1: the load from the menu, then two clicks.
  const std::string loadTape = "sleep 500\nrclick 600 400\nsleep 500\nclick 300 250\nsleep 500\nclick 300 170\n"
                               "sleep 500\nclick 240 280\nsleep 500\nclick 600 400\nsleep 500\nclick 600 400\n";
  dir_.write("game/0.txt", edited);
  std::string shown = run(loadTape);
  size_t load = shown.find("load\tsave1.dat\n");
  ASSERT_NE(load, std::string::npos) << shown;
  // Page 3 with the saved value, then the return to the line after the gosub.
  EXPECT_NE(shown.find("text\t三４２@\ntext\t四改\\\ntext\t戻４２@\n", load), std::string::npos) << shown;

  dir_.write("game/0.txt", deleted);
  shown = run(loadTape);
  EXPECT_EQ(shown.find("load\tsave1.dat\n"), std::string::npos) << shown;
  const size_t box = shown.find("msgbox\tエラー\tシナリオが変わり、save1.datでセーブした場所（*p3の「三%5@」の行）が見つかりません。");
  ASSERT_NE(box, std::string::npos) << shown;
  EXPECT_NE(shown.find("load\tsave1.dat\trefused\tline '三%5@' under *p3 is gone\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("text\t二\\\n", box), std::string::npos) << shown;

  // Without the places (the save copied from another machine) the edited text loads at the offset.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_.path()))
    if (entry.path().filename() == "save1.places") std::filesystem::remove(entry.path());
  dir_.write("game/0.txt", saved);
  shown = run(loadTape);
  load = shown.find("load\tsave1.dat\n");
  ASSERT_NE(load, std::string::npos) << shown;
  EXPECT_NE(shown.find("text\t三４２@\n", load), std::string::npos) << shown;
}

}  // namespace
}  // namespace zorv::testing
