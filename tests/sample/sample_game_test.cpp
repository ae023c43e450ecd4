// The sample game, built as `./zorv demo` runs it, played headless by the reader's tape: the title's
// buttons, the link at the foot of the ladder, both branches of the choice to both endings, back to
// the title each time, and out by its おわり button. The title, the links, the choice and both
// endings are compared with golden pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/platform_glyphs/installed_fonts.h"
#include "tests/support/golden_picture.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch.h"

namespace zorv::testing {
namespace {

namespace fs = std::filesystem;

// A screenshot of the run against the golden picture of the same name.
std::string compareShot(const fs::path& shots, const std::string& name) {
  return compareGoldenFile((shots / (name + ".png")).string(), "tests/sample/golden/" + name + ".png");
}

TEST(SampleGame, TheReaderPlaysEveryRouteToItsEnding) {
  ASSERT_NO_FATAL_FAILURE(requireIpaFonts());
  ScopedEnv font{"ZORV_FONT_FILE", kIpaGothic};
  TempFolder scratch;
  // A copy, so that the settings files a run writes into its game folder never reach the next run.
  const std::string game = scratch.path() + "/game";
  fs::copy(std::string(ZORV_BINARY_DIR) + "/games/sample/game", game, fs::copy_options::recursive);
  const std::string tape = std::string(ZORV_SOURCE_DIR) + "/games/sample/reader.tape";
  const fs::path shots = scratch.path() + "/shots";
  ProgramRun run = runEngine(scratch.path(), "--tape " + shellQuoted(tape) + " --shots " + shellQuoted(shots.string()) +
                                                 " --idle-limit 600000 " + shellQuoted(game));
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.transcript.find("msgbox"), std::string::npos) << run.transcript;
  // The game ended by the title's second button, before the reader's tape ran out.
  EXPECT_EQ(run.transcript.find("tape-end"), std::string::npos);
  EXPECT_TRUE(run.transcript.ends_with("shot\tending-out\nexit\t0\n")) << run.transcript;

  // Each route reached its own last page, the first route first; the note behind the second link
  // was read once, on the second way up.
  const size_t firstEnd = run.transcript.find("text\t#ffffff　下人の行方は、誰も知らない。\n");
  const size_t secondEnd = run.transcript.find("text\t#ffffff　夜明けの近い雨の中を、下人は一人で歩いて行った。\n");
  const size_t note = run.transcript.find("text\t　羅生門は、平安京の");
  EXPECT_NE(firstEnd, std::string::npos);
  EXPECT_NE(secondEnd, std::string::npos);
  EXPECT_LT(firstEnd, note);
  EXPECT_LT(note, secondEnd);
  EXPECT_EQ(run.transcript.find("text\t　羅生門は、平安京の", note + 1), std::string::npos);

  // The screens the real-window test waits for are these pictures too.
  for (const char* name : {"title", "title-hover", "links", "choice", "ending-in", "ending-out"})
    EXPECT_EQ(compareShot(shots, name), "");
}

// The same reader with a game pad alone (games/sample/pad.tape, no pointer event in it): the D-pad
// steps through the title's buttons, the links and the choice's items, A takes them and goes on.
TEST(SampleGame, AGamePadAlonePlaysBothRoutes) {
  ASSERT_NO_FATAL_FAILURE(requireIpaFonts());
  ScopedEnv font{"ZORV_FONT_FILE", kIpaGothic};
  TempFolder scratch;
  const std::string game = scratch.path() + "/game";
  fs::copy(std::string(ZORV_BINARY_DIR) + "/games/sample/game", game, fs::copy_options::recursive);
  const std::string tape = std::string(ZORV_SOURCE_DIR) + "/games/sample/pad.tape";
  const std::string text = readText(tape);
  for (const char* pointer : {"\nclick", "\nrclick", "\nmove", "\ndown", "\nup", "\nwheel", "\nchar", "\nkey"})
    EXPECT_EQ(text.find(pointer), std::string::npos) << "the pad tape uses " << pointer + 1;
  const fs::path shots = scratch.path() + "/shots";
  ProgramRun run = runEngine(scratch.path(), "--tape " + shellQuoted(tape) + " --shots " + shellQuoted(shots.string()) +
                                                 " --idle-limit 600000 " + shellQuoted(game));
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.transcript.find("tape-end"), std::string::npos);
  EXPECT_TRUE(run.transcript.ends_with("shot\tending-out\nexit\t0\n")) << run.transcript;
  const size_t firstEnd = run.transcript.find("text\t#ffffff　下人の行方は、誰も知らない。\n");
  const size_t note = run.transcript.find("text\t　羅生門は、平安京の");
  const size_t secondEnd = run.transcript.find("text\t#ffffff　夜明けの近い雨の中を、下人は一人で歩いて行った。\n");
  EXPECT_NE(firstEnd, std::string::npos);
  EXPECT_LT(firstEnd, note);
  EXPECT_LT(note, secondEnd);
  EXPECT_NE(secondEnd, std::string::npos);
  // A button stepped to by the D-pad looks as one under the pointer does.
  for (const char* name : {"title", "title-hover", "choice", "ending-out"}) EXPECT_EQ(compareShot(shots, name), "");
}

}  // namespace
}  // namespace zorv::testing
