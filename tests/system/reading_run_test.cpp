// Reading comfort on the built engine, run after run on one game and one data folder: the lines read
// before are skipped while Ctrl is held, and the reader goes back a page (or to the page the lookback
// shows) and reads on from there.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "common/sjis.h"
#include "tests/platform_glyphs/installed_fonts.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch.h"

namespace zorv::testing {
namespace {

// Five pages; the text shows the page's counter %0, and page 3 the global %200 that every run through
// page 1 and page 3 raises. Page 4 ends in a choice of two routes.
constexpr std::string_view kGame = R"(*define
game
*start
mov %0,1
inc %200
bg #203040,1
１頁目、数%0。@
一頁目の終わり。\
inc %0
bg #304020,1
２頁目、数%0。@
二頁目の終わり。\
inc %0
inc %200
bg #402030,1
３頁目、数%0、通し%200。@
三頁目の終わり。\
inc %0
４頁目、数%0。@
四頁目の終わり。\
select "右へ",*right,"左へ",*left
*right
５頁目、右、数%0。\
end
*left
５頁目、左、数%0。\
end
)";

class ReadingAcrossRuns : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(requireIpaFonts());
    writeGame(std::string(kGame));
  }
  void writeGame(const std::string& utf8) { dir_.write("game/0.txt", utf8ToSjis(utf8)); }
  // Runs the game with `tape`; the transcript, as UTF-8.
  std::string run(const std::string& tape) {
    dir_.write("tape", tape);
    ProgramRun r = runEngine(dir_.path(), "--tape " + shellQuoted(dir_ / "tape") + " --shots " +
                                              shellQuoted(dir_ / "shots") + " --idle-limit 1000 " +
                                              shellQuoted(dir_ / "game"));
    EXPECT_EQ(r.code, 0) << r.err;
    return r.transcript;
  }
  std::set<std::string> gameFolder() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_ / "game"))
      names.insert(entry.path().string());
    return names;
  }
  // The text lines of a transcript from `from` on, one a line, and its `back` lines as "<- N".
  static std::string texts(const std::string& transcript, size_t from = 0) {
    std::string out;
    for (size_t at = from; at < transcript.size();) {
      const size_t end = std::min(transcript.find('\n', at), transcript.size());
      const std::string_view line = std::string_view(transcript).substr(at, end - at);
      if (line.starts_with("text\t")) out += std::string(line.substr(5)) + "\n";
      if (line.starts_with("back\t")) out += "<- " + std::string(line.substr(5)) + "\n";
      at = end + 1;
    }
    return out;
  }
  bool readsKeptInDataFolder() const {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_ / "zorvel"))
      if (entry.path().filename() == "readlines.dat") return true;
    return false;
  }
  std::string shot(const std::string& name) const { return readText(dir_ / ("shots/" + name + ".png")); }

  ScopedEnv font_{"ZORV_FONT_FILE", kIpaGothic};
  TempFolder dir_;
};

constexpr std::string_view kClick = "sleep 300\nclick 320 240\n";
std::string clicks(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += kClick;
  return s;
}
constexpr std::string_view kQuit = "sleep 300\nclose\nanswer yes\n";

TEST_F(ReadingAcrossRuns, CtrlSkipsTheLinesReadInARunBeforeAndStopsAtTheFirstUnreadOne) {
  const std::set<std::string> before = gameFolder();
  // Three pages read: the run ends at the last wait of page 3, before page 4 was shown.
  std::string shown = run(clicks(5) + std::string(kQuit));
  ASSERT_EQ(texts(shown),
            "１頁目、数１。@\n一頁目の終わり。\\\n２頁目、数２。@\n二頁目の終わり。\\\n３頁目、数３、通し２。@\n"
            "三頁目の終わり。\\\n")
      << shown;

  // Lines edited and added elsewhere (a command before page 1, the text of one route) leave the
  // lines read before read.
  std::string edited(kGame);
  edited.replace(edited.find("mov %0,1\n"), 9, "mov %5,9\nmov %0,1\n");
  edited.replace(edited.find("５頁目、左"), std::string("５頁目、左").size(), "５頁目、左の道");
  writeGame(edited);

  // Ctrl held from the first page's wait: pages 1 to 3 go by without a click and the skip stops at
  // page 4's first line, which waits; its next line comes only with the click after Ctrl is let go.
  shown = run("sleep 300\nkey ctrl down\nsleep 2000\nshot stopped\nkey ctrl up\n" + clicks(1) + "sleep 300\nshot next\n" +
              std::string(kQuit));
  const size_t stopped = shown.find("shot\tstopped\n");
  ASSERT_NE(stopped, std::string::npos) << shown;
  EXPECT_EQ(texts(shown.substr(0, stopped)),
            "１頁目、数１。@\n一頁目の終わり。\\\n２頁目、数２。@\n二頁目の終わり。\\\n３頁目、数３、通し２。@\n"
            "三頁目の終わり。\\\n４頁目、数４。@\n")
      << shown;
  EXPECT_EQ(texts(shown, stopped), "四頁目の終わり。\\\n") << shown;

  // Ctrl again, now that page 4 was read up to its choice: the skip goes on to the choice and waits
  // there; the page read before it is not shown again line by line.
  shown = run("sleep 300\nkey ctrl down\nsleep 2000\nkey ctrl up\nsleep 300\nkey down down\nkey down up\nchar enter\n" +
              std::string(kQuit));
  EXPECT_NE(shown.find("text\t５頁目、右、数４。\\\n"), std::string::npos) << shown;
  // The game folder holds only the game's own files ("envdata" is its settings file, which every run
  // writes); the read lines went to the data folder.
  std::set<std::string> expected = before;
  expected.insert(dir_ / "game/envdata");
  EXPECT_EQ(gameFolder(), expected);
  EXPECT_TRUE(readsKeptInDataFolder());
}

// Backspace twice from page 4 is page 2 from its start, as it was: its counter, its picture; reading
// on gives pages 3 and 4 again with the values they had (the global variable, which a load leaves
// alone, counts on). A choice made after a page the reader went back to can be made the other way,
// and Enter in the lookback reads on from the page it shows.
TEST_F(ReadingAcrossRuns, BackspaceAndTheLookbackTakeTheReaderBackToAPageAsItWas) {
  const std::set<std::string> before = gameFolder();
  const std::string back = "sleep 300\nkey backspace down\nkey backspace up\n";
  const std::string chooseFirst = "sleep 300\nkey down down\nkey down up\nchar enter\n";
  const std::string chooseSecond = "sleep 300\nkey down down\nkey down up\nkey down down\nkey down up\nchar enter\n";
  const std::string shown =
      run(clicks(2) + "sleep 300\nshot page2\n" + clicks(4) + back + back + "sleep 300\nshot page2-again\n" + clicks(6) +
          chooseFirst + back + clicks(2) + chooseSecond + "sleep 300\nwheel up\nsleep 300\nwheel up\nsleep 300\nchar enter\n" +
          std::string(kQuit));
  EXPECT_EQ(texts(shown),
            "１頁目、数１。@\n一頁目の終わり。\\\n"
            "２頁目、数２。@\n二頁目の終わり。\\\n３頁目、数３、通し２。@\n三頁目の終わり。\\\n４頁目、数４。@\n"
            "<- 1\n３頁目、数３、通し２。@\n<- 1\n"
            "２頁目、数２。@\n二頁目の終わり。\\\n３頁目、数３、通し３。@\n三頁目の終わり。\\\n"
            "４頁目、数４。@\n四頁目の終わり。\\\n５頁目、右、数４。\\\n"
            "<- 1\n４頁目、数４。@\n四頁目の終わり。\\\n５頁目、左、数４。\\\n"
            "<- 2\n３頁目、数３、通し３。@\n")
      << shown;
  EXPECT_EQ(shot("page2-again"), shot("page2"));
  std::set<std::string> expected = before;
  expected.insert(dir_ / "game/envdata");
  EXPECT_EQ(gameFolder(), expected);
}

}  // namespace
}  // namespace zorv::testing
