// The game library: the list file of the games played, and the library screen that `zorvel` shows
// when it has no game, run as a reader runs it (headless, by a tape).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/sjis.h"
#include "engine/host/game_list.h"
#include "tests/platform_glyphs/installed_fonts.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch.h"

namespace zorv::testing {
namespace {

namespace fs = std::filesystem;

TEST(GameList, ReadsWhatItWritesAndRefusesADamagedFileByLine) {
  const std::vector<engine::PlayedGame> games = {{"/g/a", "甲\tの\n話", 1700000000}, {"/g/b", "b", 5}};
  const std::string text = engine::formatGameList(games);
  EXPECT_EQ(text, "/g/a\t甲 の 話\t1700000000\n/g/b\tb\t5\n");  // a title cannot break its line
  std::string why;
  auto back = engine::parseGameList(text, &why);
  ASSERT_TRUE(back) << why;
  ASSERT_EQ(back->size(), 2u);
  EXPECT_EQ((*back)[1].folder, "/g/b");
  EXPECT_EQ((*back)[0].lastPlayed, 1700000000);

  const struct {
    const char* text;
    const char* why;
  } damaged[] = {
      {"/g/a\tt\t1\nnonsense\n", "line 2: not a folder, a title and a time"},
      {"g/a\tt\t1\n", "line 1: the folder is not an absolute path"},
      {"/g/a\tt\t1x\n", "line 1: the time is not a number"},
      {"/g/a\tt\t-4\n", "line 1: the time is not a number"},
      {"/g/a\tt\t1\textra\n", "line 1: not a folder, a title and a time"},
      {"\xff\xfe\0\x01", "line 1: not a folder, a title and a time"},
  };
  for (const auto& d : damaged) {
    why.clear();
    EXPECT_FALSE(engine::parseGameList(d.text, &why)) << d.text;
    EXPECT_EQ(why, d.why) << d.text;
  }
}

class Library : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(requireIpaFonts());
    fs::create_directories(root() / "empty");
    fs::create_directories(root() / "home");
  }
  fs::path root() const { return scratch_.path(); }
  // A game whose only page shows `words`; with `caption`, its window title.
  fs::path game(const fs::path& where, const std::string& caption, const std::string& words) {
    fs::create_directories(where);
    std::string text = "*define\n";
    if (!caption.empty()) text += "caption \"" + utf8ToSjis(caption) + "\"\n";
    text += "game\n*start\n" + utf8ToSjis(words) + "\\\nend\n";
    scratch_.write((fs::relative(where, root()) / "0.txt").string(), text);
    return where;
  }
  // zorvel started in `folder`, with GAME_DIR when given, played by `tape`; its data and home in the
  // scratch folder.
  ProgramRun run(const fs::path& folder, const std::string& tape, const std::string& gameDir = "") {
    scratch_.write("tape", tape);
    const std::string s = shellQuoted(root().string());
    const std::string command = "cd " + shellQuoted(folder.string()) + " && env ZORV_FONT_FILE=" + kIpaGothic +
                                " HOME=" + shellQuoted((root() / "home").string()) + " XDG_DATA_HOME=" + s +
                                " XDG_RUNTIME_DIR=" + s + " XDG_CONFIG_HOME=" + s + " TMPDIR=" + s + " " +
                                shellQuoted(ZORV_BINARY_DIR "/engine/zorvel") + " --tape " + s + "/tape --transcript " +
                                s + "/transcript.txt " + (gameDir.empty() ? "" : shellQuoted(gameDir)) + " 2>" + s +
                                "/stderr";
    ProgramRun r;
    r.code = runCommand(command);
    r.transcript = readText(root() / "transcript.txt");
    r.err = readText(root() / "stderr");
    return r;
  }
  std::string listFile() const { return readText(root() / "zorvel/games.tsv"); }

  TempFolder scratch_;
};

TEST_F(Library, ListsTheGamesPlayedMostRecentFirstRunsOneAndRemovesOne) {
  const fs::path a = game(root() / "games/a", "甲の物語", "甲の頁");
  const fs::path b = game(root() / "games/b", "", "乙の頁");
  EXPECT_EQ(run(root(), "", a.string()).code, 0);
  EXPECT_EQ(run(root(), "", b.string()).code, 0);

  // Started in a folder without a game and given none: the list, B (played last, titled by its
  // folder's name) first and highlighted, so Enter runs it; the run goes on as B's.
  ProgramRun shown = run(root() / "empty", "char enter\n");
  EXPECT_EQ(shown.code, 0) << shown.err;
  const std::string list = "launcher\t2\ngame\tb\t" + b.string() + "\ngame\t甲の物語\t" + a.string() + "\n";
  ASSERT_NE(shown.transcript.find(list), std::string::npos) << shown.transcript;
  EXPECT_NE(shown.transcript.find("text\t乙の頁\\", shown.transcript.find(list)), std::string::npos) << shown.transcript;
  EXPECT_EQ(shown.transcript.find("甲の頁"), std::string::npos);
  EXPECT_TRUE(fs::is_empty(root() / "empty"));  // nothing of ours in a folder without a game

  // Tab to the actions, Down to 一覧から外す, Enter: the game highlighted last (B) leaves the file.
  ProgramRun removed = run(root() / "empty", "key tab down\nkey down down\nchar enter\nkey escape down\n");
  EXPECT_EQ(removed.code, 0) << removed.err;
  EXPECT_NE(removed.transcript.find(list + "launcher\t1\ngame\t甲の物語\t" + a.string() + "\n"), std::string::npos)
      << removed.transcript;
  EXPECT_EQ(listFile().find(b.string()), std::string::npos) << listFile();
  EXPECT_EQ(listFile().rfind(a.string() + "\t甲の物語\t", 0), 0u) << listFile();
  EXPECT_EQ(removed.transcript.find("text\t"), std::string::npos);  // Escape ran no game
  EXPECT_TRUE(fs::is_empty(root() / "empty"));
}

// A game closed in the middle of a page keeps it in its automatic slot; the list says so for that
// game alone, and a game that ended keeps nothing.
TEST_F(Library, SaysWhichGameWasClosedInTheMiddle) {
  const fs::path a = game(root() / "games/a", "甲の物語", "甲の頁");
  const fs::path b = game(root() / "games/b", "", "乙の頁");
  EXPECT_EQ(run(root(), "", a.string()).code, 0);
  ProgramRun closed = run(root(), "sleep 300\nclose\nanswer yes\n", b.string());
  ASSERT_NE(closed.transcript.find("save\tautosave.dat\twritten"), std::string::npos) << closed.transcript;

  ProgramRun shown = run(root() / "empty", "key escape down\n");
  EXPECT_EQ(shown.code, 0) << shown.err;
  const std::string list =
      "launcher\t2\ngame\tb\t" + b.string() + "\tcontinue\ngame\t甲の物語\t" + a.string() + "\n";
  EXPECT_NE(shown.transcript.find(list), std::string::npos) << shown.transcript;
}

TEST_F(Library, TheFolderBrowserOpensAGameByKeysAlone) {
  const fs::path c = game(root() / "home/games/c", "丙", "丙の頁");
  fs::create_directories(root() / "home/plain");
  // No game played yet: the folder entry is highlighted. The starting points (home first), home's
  // folders (.., games, plain), the games folder (.., c), and c, a game, runs.
  ProgramRun r = run(root() / "empty", "char enter\nchar enter\nkey down down\nchar enter\nkey down down\nchar enter\n");
  EXPECT_EQ(r.code, 0) << r.err;
  const std::string home = (root() / "home").string();
  const std::string walked = "launcher\t0\nfolder\t-\t";
  const size_t start = r.transcript.find(walked);
  ASSERT_NE(start, std::string::npos) << r.transcript;
  const size_t inHome = r.transcript.find("folder\t" + home + "\t3\n", start);
  const size_t inGames = r.transcript.find("folder\t" + home + "/games\t2\n", inHome);
  EXPECT_NE(inHome, std::string::npos) << r.transcript;
  EXPECT_NE(inGames, std::string::npos) << r.transcript;
  EXPECT_NE(r.transcript.find("text\t丙の頁\\", inGames), std::string::npos) << r.transcript;
  // The run is recorded under its caption.
  EXPECT_EQ(listFile().rfind(c.string() + "\t丙\t", 0), 0u) << listFile();
}

TEST_F(Library, AGameFolderGivenOrCurrentRunsWithoutTheLibrary) {
  const fs::path a = game(root() / "games/a", "", "甲の頁");
  ProgramRun given = run(root() / "empty", "", a.string());
  EXPECT_EQ(given.transcript.find("launcher"), std::string::npos);
  EXPECT_NE(given.transcript.find("text\t甲の頁\\"), std::string::npos) << given.transcript;
  ProgramRun current = run(a, "");
  EXPECT_EQ(current.transcript.find("launcher"), std::string::npos);
  EXPECT_NE(current.transcript.find("text\t甲の頁\\"), std::string::npos) << current.transcript;
}

}  // namespace
}  // namespace zorv::testing
