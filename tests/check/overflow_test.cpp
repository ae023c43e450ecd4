// The overflow prediction against the engine: random display lines in random window geometries, and
// the sample game's prose in a narrow window. The checker must report an overflow exactly where a
// headless run ends with the overflow box.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <regex>
#include <string>

#include "tests/support/game_folder.h"
#include "tests/support/program_run.h"
#include "tests/support/script_harness.h"
#include "tools/zorvel-check/checker.h"

namespace zorv::testing {
namespace {

// The two reports of text that does not fit: the page runs past its last row, or a cell lies outside
// the window.
bool isOverflow(const std::string& message) {
  return message.find("文字が枠をはみ出してしまいました。") != std::string::npos ||
         message.find("文字がウィンドウからはみ出ました") != std::string::npos;
}

// The first line the checker says overflows, or 0.
int predictedLine(const std::string& folder) {
  std::string why;
  std::optional<check::Report> r = check::checkGame(folder, &why);
  EXPECT_TRUE(r) << why;
  if (!r) return -1;
  for (const check::Finding& f : r->findings) {
    if (f.severity == check::Severity::Error && isOverflow(f.message)) return f.line;
  }
  return 0;
}

// The line the error box names ("0.txt line:N"), or 0 when the run ended without an overflow.
int lineOfBox(const std::string& title, const std::string& text) {
  if (!isOverflow(text) || title.empty()) return 0;
  const size_t at = text.find("line:");
  return at == std::string::npos ? -1 : std::stoi(text.substr(at + 5));
}

// Clicks, each `gapMs` of virtual time after the one before, so that each meets a wait rather than a
// character delay.
std::string clicks(int n, int gapMs = 0) {
  std::string tape;
  for (int i = 0; i < n; ++i) tape += (gapMs ? "sleep " + std::to_string(gapMs) + "\n" : "") + "click 1 1\n";
  return tape;
}

// A random display line: full-width text with the characters kinsoku keeps together, waits, colours,
// half-width pairs, and sometimes a `/` that carries it on into the next line.
std::string randomLine(std::mt19937& rng) {
  static const char* const kPieces[] = {"あ", "い", "う", "漢", "字", "。", "、", "」", "「", "（", "）", "ー",
                                        "@",  "\\", "#ff8000", "#00c0ff", "ab", "!s0", "_", "『", "』", "？"};
  std::uniform_int_distribution<int> length(1, 60), piece(0, static_cast<int>(std::size(kPieces)) - 1), coin(0, 5);
  std::string line = "　";  // a display line starts with no letter
  for (int n = length(rng); n > 0; --n) line += kPieces[piece(rng)];
  if (coin(rng) == 0) line += "/";
  return line;
}

std::string randomGame(std::mt19937& rng) {
  std::uniform_int_distribution<int> columns(1, 14), rows(1, 5), font(8, 30), spacing(0, 6), origin(0, 200),
      more(-40, 400), lines(1, 3), clickLines(0, 2);
  const int ox = origin(rng), oy = origin(rng), cols = columns(rng), rws = rows(rng), fw = font(rng), fh = font(rng);
  const int sx = spacing(rng), sy = spacing(rng);
  // The window's corners: usually around the text area, sometimes cutting into it.
  const int x2 = ox + (fw + sx) * cols + more(rng) / 4, y2 = oy + (fh + sy) * rws + more(rng) / 4;
  std::string game = "*define\nclickstr \"。」\"," + std::to_string(clickLines(rng)) + "\ngame\n*start\n";
  game += "setwindow " + std::to_string(ox) + "," + std::to_string(oy) + "," + std::to_string(cols) + "," +
          std::to_string(rws) + "," + std::to_string(fw) + "," + std::to_string(fh) + "," + std::to_string(sx) + "," +
          std::to_string(sy) + ",0,0,0,#303030," + std::to_string(std::max(0, ox - 2)) + "," +
          std::to_string(std::max(0, oy - 2)) + "," + std::to_string(x2) + "," + std::to_string(y2) + "\n";
  for (int n = lines(rng); n > 0; --n) game += randomLine(rng) + "\n";
  return game + "end\n";
}

TEST(Overflow, PredictionAgreesWithTheEngineOnRandomLines) {
  std::mt19937 rng(20261221);
  int overflows = 0;
  for (int i = 0; i < 500; ++i) {
    const std::string game = randomGame(rng);
    GameFolder folder;
    folder.write("0.txt", sjis(game));
    const int predicted = predictedLine(folder.path());
    ScriptHarness h(clicks(200), 1000, true);
    const Outcome o = h.run(game, 100'000);
    const int actual = lineOfBox(o.title, o.text);
    EXPECT_EQ(predicted, actual) << "case " << i << ":\n" << game << "the run ended with " << o.title << ": " << o.text;
    if (actual > 0) ++overflows;
    if (HasFailure()) break;
  }
  // The corpus is only worth its name when it holds both outcomes in numbers.
  EXPECT_GT(overflows, 100);
  EXPECT_LT(overflows, 400);
}

// The sample game's prose (public-domain text) in a window of 12 columns and 3 rows.
TEST(Overflow, TheSampleProseInANarrowWindow) {
  const std::filesystem::path sample = ZORV_BINARY_DIR "/games/sample/game";
  TempFolder scratch("overflow");
  const std::string game = scratch.path() + "/game";
  std::filesystem::copy(sample, game, std::filesystem::copy_options::recursive);
  std::string text = readText(game + "/0.txt");
  text = std::regex_replace(text, std::regex("setwindow [^\\n]*"), "setwindow 20,20,12,3,16,16,0,4,0,1,1,#303030,0,0,639,479");
  std::FILE* f = std::fopen((game + "/0.txt").c_str(), "wb");
  ASSERT_TRUE(f);
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  std::string why;
  std::optional<check::Report> r = check::checkGame(game, &why);
  ASSERT_TRUE(r) << why;
  std::vector<int> lines;
  for (const check::Finding& finding : r->findings) {
    if (isOverflow(finding.message)) lines.push_back(finding.line);
  }
  ASSERT_GE(lines.size(), 3u);

  const std::string tape = scratch.path() + "/clicks.tape";
  std::FILE* t = std::fopen(tape.c_str(), "wb");
  ASSERT_TRUE(t);
  // The title's first button (はじめから), then clicks on nothing else to go on through the text.
  const std::string many = "sleep 4000\nclick 300 328\n" + clicks(400, 3000);
  std::fwrite(many.data(), 1, many.size(), t);
  std::fclose(t);
  ProgramRun run = runEngine(scratch.path(), "--headless --idle-limit 2000 --tape " + shellQuoted(tape) + " " + shellQuoted(game));
  const size_t box = run.transcript.find("msgbox\t");
  ASSERT_NE(box, std::string::npos) << run.err;
  const std::string line = run.transcript.substr(box, run.transcript.find('\n', box) - box);
  EXPECT_TRUE(isOverflow(line)) << line;
  EXPECT_NE(line.find("0.txt line:" + std::to_string(lines.front()) + "\\n"), std::string::npos) << line;
}

}  // namespace
}  // namespace zorv::testing
