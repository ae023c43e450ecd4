// The reader's own slots, run by the built engine as a reader uses them across runs: F5 and F9, the
// automatic slot the closing window writes and 前回の続きから, all kept in the game's data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/platform_glyphs/installed_fonts.h"
#include "tests/support/golden_picture.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch.h"

namespace zorv::testing {
namespace {

namespace fs = std::filesystem;

// A title choice, then pages that count themselves ("頁N", Shift-JIS), the second red and the third
// blue, so that a page loaded shows its own counter and picture.
constexpr const char* kGame =
    "*define\ngame\n*start\nselect \"\x8en\x82\xdf\x82\xe9\",*loop\n*loop\ninc %1\n"
    "if %1 == 2 bg #ff0000,1\nif %1 == 3 bg #0000ff,1\n\x95\xc5%1\\\ngoto *loop\n";

// Takes the title choice from the keyboard; page 1 is shown 300 ms later.
constexpr const char* kBegin = "sleep 300\nkey down down\nchar enter\nsleep 300\n";
constexpr const char* kNext = "click 10 10\nsleep 300\n";

std::string page(int n) { return "text\t頁" + std::string(n == 1 ? "１" : n == 2 ? "２" : n == 3 ? "３" : "４") + "\\"; }

// The first of `wanted` that the transcript does not hold in this order after the ones before it;
// empty when it holds them all.
std::string missingInOrder(const std::string& transcript, const std::vector<std::string>& wanted) {
  std::istringstream in(transcript);
  std::string line;
  for (const std::string& w : wanted) {
    bool found = false;
    while (!found && std::getline(in, line)) found = line == w;
    if (!found) return w;
  }
  return "";
}

class ReaderSlots : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(requireIpaFonts());
    dir_.write("game/0.txt", kGame);
  }
  std::string run(const std::string& tape) {
    dir_.write("tape", tape);
    ProgramRun r = runEngine(dir_.path(), "--tape " + shellQuoted(dir_ / "tape") + " --shots " + shellQuoted(dir_ / "shots") +
                                              " --idle-limit 1000 " + shellQuoted(dir_ / "game"));
    EXPECT_EQ(r.code, 0) << r.err;
    return r.transcript;
  }
  std::string shot(const std::string& name) { return dir_ / ("shots/" + name + ".png"); }
  // The game's data folder (the runs' XDG_DATA_HOME is the scratch folder); "" before there is one.
  std::string dataFolder() {
    if (!fs::exists(dir_ / "zorvel")) return "";
    for (const auto& entry : fs::directory_iterator(dir_ / "zorvel"))
      if (entry.is_directory() && entry.path().filename().string().rfind("game-", 0) == 0) return entry.path();
    return "";
  }
  std::set<std::string> names(const std::string& folder) {
    std::set<std::string> out;
    for (const auto& entry : fs::directory_iterator(folder)) out.insert(entry.path().filename());
    return out;
  }

  ScopedEnv font_{"ZORV_FONT_FILE", kIpaGothic};
  TempFolder dir_{"slots"};
};

// F5 on page 2, reading on to page 4, F9 and Yes: page 2 again from its start, its counter and its
// picture as they were; then the same from the next run's first page. The notice stays two seconds.
TEST_F(ReaderSlots, F5KeepsThePageAndF9ShowsItFromItsStartInThisRunAndTheNext) {
  const std::string first = run(std::string(kBegin) + kNext + "shot page2\nkey f5 down\nsleep 1900\nclick 10 10\n"
                                "sleep 200\nclick 10 10\nsleep 300\nkey f9 down\nanswer yes\nsleep 500\nshot loaded\n"
                                "click 10 10\nsleep 300\n");
  EXPECT_EQ(missingInOrder(first, {page(2), "save\tquicksave.dat\twritten", "title\t　クイックセーブしました", page(3),
                                   "title\t", page(4), "msgbox\tクイックロード\tクイックロードしますか？", "answer\tyes",
                                   "load\tquicksave.dat", page(2), page(3)}),
            "")
      << first;
  EXPECT_EQ(compareGoldenFile(shot("loaded"), shot("page2")), "");
  ASSERT_TRUE(fs::exists(dataFolder() + "/quicksave.dat"));

  const std::string second = run(std::string(kBegin) + "key f9 down\nanswer yes\nsleep 500\nshot again\n");
  EXPECT_EQ(missingInOrder(second, {page(1), "msgbox\tクイックロード\tクイックロードしますか？", "answer\tyes",
                                    "load\tquicksave.dat", page(2)}),
            "")
      << second;
  EXPECT_EQ(compareGoldenFile(shot("again"), shot("page2")), "");
}

// F9 with no quick slot only says so for a moment; answered No it loads nothing; a damaged quick slot
// is named in a box. In each case the reader goes on reading where they were.
TEST_F(ReaderSlots, F9WithoutASlotAnsweredNoOrOnADamagedSlotLeavesTheGameAsItWas) {
  const std::string none = run(std::string(kBegin) + "key f9 down\nsleep 300\n" + kNext);
  EXPECT_EQ(missingInOrder(none, {page(1), "title\t　クイックセーブがありません", page(2)}), "") << none;
  EXPECT_EQ(none.find("msgbox\tクイックロード"), std::string::npos) << none;

  const std::string no = run(std::string(kBegin) + "key f5 down\nsleep 300\nkey f9 down\nanswer no\nsleep 300\n" + kNext);
  EXPECT_EQ(missingInOrder(no, {page(1), "save\tquicksave.dat\twritten", "answer\tno", page(2)}), "") << no;
  EXPECT_EQ(no.find("load\t"), std::string::npos) << no;

  dir_.write(fs::relative(dataFolder() + "/quicksave.dat", dir_.path()).string(), std::string(100, 'x'));
  const std::string damaged = run(std::string(kBegin) + "key f9 down\nanswer yes\nsleep 300\n" + kNext);
  EXPECT_EQ(missingInOrder(damaged, {page(1), "answer\tyes"}), "") << damaged;
  EXPECT_NE(damaged.find("msgbox\tエラー\tセーブデータが壊れています：quicksave.dat"), std::string::npos) << damaged;
  EXPECT_EQ(missingInOrder(damaged, {"answer\tyes", "answer\tok", page(2)}), "") << damaged;
}

// Closing the window on page 3 keeps that page; the next run's 前回の続きから, chosen at the title
// choice, shows it from its start. Without an automatic slot the entry only says so.
TEST_F(ReaderSlots, ClosingKeepsThePageAndContinueShowsItInTheNextRun) {
  const std::string before = run(std::string(kBegin) + "menu 40052\nsleep 300\n" + kNext + "close\n");
  EXPECT_EQ(missingInOrder(before, {page(1), "title\t　前回の続きはありません", page(2)}), "") << before;

  const std::string closed = run(std::string(kBegin) + kNext + kNext + "shot page3\nclose\nanswer yes\n");
  EXPECT_EQ(missingInOrder(closed, {page(3), "msgbox\t終了確認\t終了しますか？", "answer\tyes", "save\tautosave.dat\twritten",
                                    "exit\t0"}),
            "")
      << closed;

  const std::string resumed = run("sleep 300\nmenu 40052\nsleep 500\nshot resumed\n" + std::string(kNext));
  EXPECT_EQ(missingInOrder(resumed, {"load\tautosave.dat", page(3), page(4)}), "") << resumed;
  EXPECT_EQ(resumed.find(page(1)), std::string::npos) << resumed;
  EXPECT_EQ(compareGoldenFile(shot("resumed"), shot("page3")), "");
}

// Everything these features keep is in the data folder: a run that uses them all leaves the game
// folder holding what a run that uses none of them left.
TEST_F(ReaderSlots, NothingNewIsWrittenIntoTheGameFolder) {
  run(std::string(kBegin) + kNext);
  const std::set<std::string> plain = names(dir_ / "game");
  run(std::string(kBegin) + "key f5 down\nsleep 300\nkey f9 down\nanswer yes\nsleep 300\nmenu 40062\nmenu 40066\n"
      "menu 40073\nsleep 300\nmenu 40052\nsleep 300\nclose\nanswer yes\n");
  EXPECT_EQ(names(dir_ / "game"), plain);
  ASSERT_NE(dataFolder(), "");
  // Each save with the places kept beside it, by which it survives an edited scenario.
  EXPECT_EQ(names(dataFolder()), (std::set<std::string>{"autosave.dat", "autosave.places", "quicksave.dat",
                                                         "quicksave.places", "readlines.dat", "volume.ini"}));
}

}  // namespace
}  // namespace zorv::testing
