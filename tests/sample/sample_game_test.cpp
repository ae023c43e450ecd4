// The sample game, built as `./zorv demo` runs it, played headless by the reader's tape: the title's
// buttons, a save, a load and the lookback through the right-click menu, the link at the foot of the
// ladder, auto mode up to the choice, both branches of the choice to both endings, back to the title
// each time, and out by its おわり button, with its music and sounds. The screens on the way are
// compared with golden pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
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

// The loudness (root mean square of the 16-bit samples) of the capture's frames [from, to) in
// seconds; the capture is 44100 Hz stereo with a 44-byte header.
double loudness(const std::string& capture, double from, double to) {
  std::ifstream in(capture, std::ios::binary);
  std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  const size_t first = 44 + static_cast<size_t>(from * 44100) * 4;
  const size_t end = std::min(bytes.size(), 44 + static_cast<size_t>(to * 44100) * 4);
  double sum = 0;
  size_t n = 0;
  for (size_t at = first; at + 2 <= end; at += 2, ++n) {
    int16_t v;
    std::memcpy(&v, bytes.data() + at, 2);
    sum += static_cast<double>(v) * v;
  }
  return n ? std::sqrt(sum / static_cast<double>(n)) : 0;
}

// The sample played by one of its tapes (games/sample/TAPE) on a copy of the built game, so that the
// settings files a run writes into its game folder never reach the next run; screenshots go to
// SCRATCH/shots.
ProgramRun playSample(const TempFolder& scratch, const std::string& tape, const std::string& options) {
  const std::string game = scratch.path() + "/game";
  fs::copy(std::string(ZORV_BINARY_DIR) + "/games/sample/game", game, fs::copy_options::recursive);
  const std::string path = std::string(ZORV_SOURCE_DIR) + "/games/sample/" + tape;
  return runEngine(scratch.path(), "--tape " + shellQuoted(path) + " --shots " + shellQuoted(scratch.path() + "/shots") +
                                       " --idle-limit 600000 " + options + shellQuoted(game));
}

// Each route reached its own last page, the first route first, with the note behind the second link
// between them.
void expectBothEndings(const std::string& transcript) {
  const size_t firstEnd = transcript.find("text\t#ffffff　下人の行方は、誰も知らない。\n");
  const size_t secondEnd = transcript.find("text\t#ffffff　夜明けの近い雨の中を、下人は一人で歩いて行った。\n");
  const size_t note = transcript.find("text\t　羅生門は、平安京の");
  EXPECT_NE(firstEnd, std::string::npos);
  EXPECT_NE(secondEnd, std::string::npos);
  EXPECT_LT(firstEnd, note);
  EXPECT_LT(note, secondEnd);
}

TEST(SampleGame, TheReaderPlaysEveryRouteToItsEnding) {
  ASSERT_NO_FATAL_FAILURE(requireIpaFonts());
  ScopedEnv font{"ZORV_FONT_FILE", kIpaGothic};
  TempFolder scratch;
  const fs::path shots = scratch.path() + "/shots";
  ProgramRun run = playSample(scratch, "reader.tape", "--audio-out " + shellQuoted(scratch.path() + "/sound.wav") + " ");
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.transcript.find("msgbox"), std::string::npos) << run.transcript;
  // The game ended by the title's second button, before the reader's tape ran out.
  EXPECT_EQ(run.transcript.find("tape-end"), std::string::npos);
  EXPECT_TRUE(run.transcript.ends_with("sound\tmidi\tstop\tmusic.mid\t1\nexit\t0\n")) << run.transcript;
  EXPECT_EQ(run.transcript.rfind("shot\t"), run.transcript.find("shot\tending-out\n"));

  // The note behind the second link was read once, on the second way up.
  expectBothEndings(run.transcript);
  const size_t note = run.transcript.find("text\t　羅生門は、平安京の");
  EXPECT_EQ(run.transcript.find("text\t　羅生門は、平安京の", note + 1), std::string::npos);

  // Saved at the first page's first wait, loaded four waits later: the page starts again from its
  // top, and the reader reads on from there.
  const std::string firstWait = "text\t　ある日の暮方の事である。/\n";
  const size_t saved = run.transcript.find("save\tsave1.dat\twritten\n");
  const size_t loaded = run.transcript.find("load\tsave1.dat\n");
  ASSERT_NE(saved, std::string::npos) << run.transcript;
  ASSERT_NE(loaded, std::string::npos) << run.transcript;
  EXPECT_LT(run.transcript.find(firstWait), saved);
  EXPECT_LT(saved, loaded);
  EXPECT_LT(run.transcript.find("text\tただ、所々丹塗の剥げた"), loaded);
  EXPECT_LT(loaded, run.transcript.find(firstWait, loaded));
  EXPECT_LT(run.transcript.find(firstWait, loaded), run.transcript.find("shot\tloaded\n"));

  // The music starts at the title and loops; the rain loops at the gate until the door of the tower
  // takes its place.
  EXPECT_TRUE(run.transcript.find("sound\tmidi\tplay\tmusic.mid\t1\n") < run.transcript.find("shot\ttitle\n"));
  const size_t rain = run.transcript.find("sound\twave\tplay\train.wav\t1\n");
  EXPECT_LT(run.transcript.find("shot\ttitle-hover\n"), rain);
  EXPECT_LT(rain, run.transcript.find("sound\twave\tplay\tdoor.wav\t0\n"));
  // Heard, not only started: the title's four seconds hold the music alone, and the first minute
  // the rain and the music.
  EXPECT_GT(loudness(scratch.path() + "/sound.wav", 0.5, 4), 100);
  EXPECT_GT(loudness(scratch.path() + "/sound.wav", 0, 60), 1000);

  // The screens the real-window test waits for are these pictures too; the loaded page, the
  // lookback with its buttons and the choice reached by auto mode alone (the tape clicks nowhere on
  // the way up) are the tape's own.
  for (const char* name : {"title", "title-hover", "loaded", "lookback", "lookback-first", "links", "choice",
                           "ending-in", "ending-out"})
    EXPECT_EQ(compareShot(shots, name), "");
}

// The same reader with a game pad alone (games/sample/pad.tape, no pointer event in it): the D-pad
// steps through the title's buttons, the links and the choice's items, A takes them and goes on.
TEST(SampleGame, AGamePadAlonePlaysBothRoutes) {
  ASSERT_NO_FATAL_FAILURE(requireIpaFonts());
  ScopedEnv font{"ZORV_FONT_FILE", kIpaGothic};
  TempFolder scratch;
  const std::string text = readText(std::string(ZORV_SOURCE_DIR) + "/games/sample/pad.tape");
  for (const char* pointer : {"\nclick", "\nrclick", "\nmove", "\ndown", "\nup", "\nwheel", "\nchar", "\nkey"})
    EXPECT_EQ(text.find(pointer), std::string::npos) << "the pad tape uses " << pointer + 1;
  const fs::path shots = scratch.path() + "/shots";
  ProgramRun run = playSample(scratch, "pad.tape", "");
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.transcript.find("tape-end"), std::string::npos);
  EXPECT_TRUE(run.transcript.ends_with("sound\tmidi\tstop\tmusic.mid\t1\nexit\t0\n")) << run.transcript;
  EXPECT_EQ(run.transcript.rfind("shot\t"), run.transcript.find("shot\tending-out\n"));
  expectBothEndings(run.transcript);
  // A button stepped to by the D-pad looks as one under the pointer does.
  for (const char* name : {"title", "title-hover", "choice", "ending-out"}) EXPECT_EQ(compareShot(shots, name), "");
}

}  // namespace
}  // namespace zorv::testing
