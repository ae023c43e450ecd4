// The sample game, built as `./zorv demo` runs it, read to its end by a reader's tape, headless.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/platform_glyphs/installed_fonts.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch.h"

namespace zorv::testing {
namespace {

namespace fs = std::filesystem;

TEST(SampleGame, AReaderClicksThroughToTheEnd) {
  ASSERT_NO_FATAL_FAILURE(requireIpaFonts());
  TempFolder scratch;
  const std::string game = std::string(ZORV_BINARY_DIR) + "/games/sample/game";
  const std::string tape = std::string(ZORV_SOURCE_DIR) + "/games/sample/reader.tape";
  ProgramRun run = runEngine(scratch.path(), "--tape " + shellQuoted(tape) + " --shots " + shellQuoted(scratch.path() + "/shots") +
                                                 " --idle-limit 600000 " + shellQuoted(game));
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.transcript.find("msgbox"), std::string::npos) << run.transcript;
  // The last page was drawn and the game ended by its own `end`, before the reader's tape ran out.
  EXPECT_NE(run.transcript.find("text\t#ffffff!s40（続きは青空文庫で）\\\nexit\t0\n"), std::string::npos) << run.transcript;
  EXPECT_EQ(run.transcript.find("tape-end"), std::string::npos);
  EXPECT_TRUE(fs::exists(scratch.path() + "/shots/first-page.png"));
}

}  // namespace
}  // namespace zorv::testing
