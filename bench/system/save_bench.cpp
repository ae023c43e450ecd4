// The page-top snapshot, taken before every statement while the page is empty, in its heaviest
// state: a lookback history at its limit (ten pages, just under 90,000 bytes) and all 256 sprites in
// use. Beside it, its anchor: a memcpy of as many bytes as the snapshot's file has. Also the save
// itself (the snapshot written out in the file's format), for scale.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/bench_summary.h"
#include "engine/script/statement_loop.h"
#include "engine/system/save_slots.h"
#include "tests/support/script_harness.h"

namespace {

using namespace zorv;
using namespace zorv::engine;

testing::ScriptHarness& fullEngine() {
  static testing::ScriptHarness h("", 50, false);
  static bool ready = [] {
    h.run("*define\ngame\n*start\nend\n");
    Engine& e = h.engine();
    std::string text;
    const size_t page = (kLookbackBytes - 100) / kLookbackPages;
    for (int p = 0; p < kLookbackPages; ++p) {
      for (size_t i = 0; i + 3 < page; i += 2) text += (i % 60 == 58) ? std::string("\n\x82") : std::string("\x82\xa0");
      text += '\\';
    }
    e.text.lookback.assign(text, kLookbackPages);
    for (int n = 0; n < kSpriteCount; ++n) {
      SpriteSlot& s = e.graphics.sprites.edit(n);
      s.name = ":a/4,100,0;picture" + std::to_string(n) + ".bmp";
      s.x = n;
      s.y = 2 * n;
      s.visible = 1;
    }
    for (int v = 0; v < kLocalCount; ++v) {
      e.script.vars.setNum(v, v);
      e.script.vars.setStr(v, "local string " + std::to_string(v));
    }
    return true;
  }();
  (void)ready;
  return h;
}

void PageTopSnapshot(benchmark::State& state) {
  Engine& e = fullEngine().engine();
  for (auto _ : state) {
    takeSnapshot(e);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * savedGameBytes(e).size()));
  state.SetLabel(std::to_string(savedGameBytes(e).size()) + " bytes");
}
BENCHMARK(PageTopSnapshot);

void MemcpyOfSnapshotSize(benchmark::State& state) {
  Engine& e = fullEngine().engine();
  takeSnapshot(e);
  const size_t size = savedGameBytes(e).size();
  std::vector<char> from(size, 'x'), to(size);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), size);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
  state.SetLabel(std::to_string(size) + " bytes");
}
BENCHMARK(MemcpyOfSnapshotSize);

void SavedGameBytes(benchmark::State& state) {
  Engine& e = fullEngine().engine();
  takeSnapshot(e);
  for (auto _ : state) benchmark::DoNotOptimize(savedGameBytes(e));
}
BENCHMARK(SavedGameBytes);

}  // namespace

int main(int argc, char** argv) {
  return zorv::bench::runWithSummary(argc, argv,
                                     {
                                         {"PageTopSnapshot", "MemcpyOfSnapshotSize", 0.1},
                                     });
}
