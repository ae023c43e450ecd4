// One 26x26 cell drawn the whole way (rendered at triple size, struck twice for bold, filtered, blended
// into both text layers and the front picture, shown), the first time and again from the cache,
// beside FreeType's own render of the same glyph at 78 pixels. Then the message window's costs on the real statement loop, headless, each beside one whole-screen
// compose in the same run (the floor of any page: the pictures under the text must be built once):
// a full page of 16 lines drawn at speed 0 (characters per second), and skip mode through a generated
// scenario of 1000 pages with a background change every 10 pages (pages per second; the summary's
// ratio is for all 1000 pages against one compose, so its target of 2000 is 2 composes a page).
// The page and the cached cell also at twice the size (the window at scale 2, the text drawn from the
// font there), the page beside the same page at 1x and the cell beside FreeType's render.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/bench_summary.h"
#include "bench/text/freetype_anchor.h"
#include "engine/graphics/layers.h"
#include "engine/script/statement_loop.h"
#include "engine/text/text_glyphs.h"
#include "engine/text/text_window.h"
#include "tests/support/script_harness.h"

namespace zorv::engine {
namespace {

constexpr const char* kFontFile = bench::kPinnedFontFile;

// Virtual time runs on for as long as the benchmark does.
constexpr uint32_t kNoIdleLimit = 1u << 31;

// Pins the font for every harness of the run, as the tests do.
const bool kPinned = [] { return setenv("ZORV_FONT_FILE", kFontFile, 1) == 0; }();

// An engine at the top of an empty game block, its pictures made.
Engine& readyGame(testing::ScriptHarness& h) {
  h.load("*define\ngame\n*start\nend\n");
  Engine& e = h.engine();
  runBlock(e, Block::Define);
  reset(e);
  return e;
}

// 22 full-width characters of real prose (Shift-JIS), one line of a 23-column page.
const std::string kLine = testing::sjis("ある日の暮方の事である。一人の下人が羅生門");

void WholeScreenCompose(benchmark::State& state) {
  testing::ScriptHarness h("", kNoIdleLimit, false);
  Engine& e = readyGame(h);
  for (auto _ : state) {
    compose(e, kWholeScreen);
    benchmark::DoNotOptimize(e.graphics.composeSurface.bits.data());
  }
}
BENCHMARK(WholeScreenCompose)->Unit(benchmark::kMicrosecond);

// A page of 16 lines of 22 characters; the last line ends with `/` (a full last line would overflow).
void fullPage(benchmark::State& state, double scale) {
  testing::ScriptHarness h("", kNoIdleLimit, false, scale);
  Engine& e = readyGame(h);
  e.text.window.edit().speed = 0;
  const std::string last = kLine + "/";
  drawMessage(e, kLine);  // the window shown, the glyphs in the cache
  for (auto _ : state) {
    clearWindow(e);
    for (int line = 0; line < 15; ++line) drawMessage(e, kLine);
    drawMessage(e, last);
  }
  state.SetItemsProcessed(state.iterations() * 16 * 22);
}
void FullPageAtSpeedZero(benchmark::State& state) { fullPage(state, 1.0); }
void FullPageAtSpeedZeroTwice(benchmark::State& state) { fullPage(state, 2.0); }
BENCHMARK(FullPageAtSpeedZero)->Unit(benchmark::kMicrosecond);
BENCHMARK(FullPageAtSpeedZeroTwice)->Unit(benchmark::kMicrosecond);

// 漢 (Shift-JIS 8A BF), the anchor's character.
const std::string kCell = "\x8a\xbf/";  // the `/` keeps the pen on its line

void FreeTypeRender78(benchmark::State& state) { bench::freeTypeRender78(state); }
BENCHMARK(FreeTypeRender78);

void drawCell(benchmark::State& state, bool fromCache, double scale = 1.0) {
  testing::ScriptHarness h("", kNoIdleLimit, false, scale);
  Engine& e = readyGame(h);
  e.text.window.edit().speed = 0;
  e.text.window.edit().bold = 0;
  drawMessage(e, kCell);
  for (auto _ : state) {
    if (!fromCache) e.text.glyphs->cache->clear();
    e.text.window.edit().cursorCol = 0;
    drawMessage(e, kCell);
  }
}
void CellFirstDraw(benchmark::State& state) { drawCell(state, false); }
void CellFromCache(benchmark::State& state) { drawCell(state, true); }
void CellFromCacheTwice(benchmark::State& state) { drawCell(state, true, 2.0); }
BENCHMARK(CellFirstDraw);
BENCHMARK(CellFromCache);
BENCHMARK(CellFromCacheTwice);

std::string thousandPages() {
  std::string s = "*define\ngame\n*start\n";
  const char* colours[] = {"#203040", "#604020", "#206040", "#402060"};
  for (int page = 0; page < 1000; ++page) {
    if (page % 10 == 0) s += std::string("bg ") + colours[page / 10 % 4] + ",1\n";
    s += "「羅生門の下で雨やみを待っていた。」@\nどこで生れたかとんと見当がつかぬ。\\\n";
  }
  return s + "definereset\n";  // UTF-8: the harness writes it out in Shift-JIS
}

void SkipThousandPages(benchmark::State& state) {
  testing::ScriptHarness h("", kNoIdleLimit, false);
  h.load(thousandPages());
  Engine& e = h.engine();
  runBlock(e, Block::Define);
  for (auto _ : state) {
    e.script.restart = false;
    reset(e);
    e.reader.skipMode = true;
    runBlock(e, Block::Game);
  }
  state.counters["presents"] = double(h.presents()) / double(state.iterations());
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(SkipThousandPages)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorv::engine

int main(int argc, char** argv) {
  return zorv::bench::runWithSummary(argc, argv,
                                     {{"CellFirstDraw", "FreeTypeRender78", 1.5},
                                      {"CellFromCache", "FreeTypeRender78", 0.07},
                                      {"CellFromCacheTwice", "FreeTypeRender78", 0.2},
                                      {"FullPageAtSpeedZeroTwice", "FullPageAtSpeedZero", 2.0},
                                      {"FullPageAtSpeedZero", "WholeScreenCompose", 0},
                                      {"SkipThousandPages", "WholeScreenCompose", 2000}});  // two composes a page
}
