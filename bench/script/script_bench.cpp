// The scenario language's speed, each beside its anchor in the same run:
// - scanLabels over a 5 MB scenario with 5000 labels and long Shift-JIS lines, against counting the
//   same text's line feeds with memchr;
// - a tight game-block loop (inc, add, if ... goto), in the middle of a page and at the top of one
//   (where the save snapshot is taken before every statement), against the same loop in Lua 5.4;
// - a loop at the top of a page that grows a local string by 250 bytes 40000 times (the snapshot
//   before every statement sees it change each time), against the same loop on a global string,
//   which the snapshot does not hold.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include <lua.hpp>

#include "bench/bench_summary.h"
#include "bench/script/big_scenario.h"
#include "engine/script/label_table.h"
#include "engine/script/statement_loop.h"
#include "tests/support/script_harness.h"

namespace {

using namespace zorv;
using namespace zorv::engine;

const std::string& bigScenario() {
  static const std::string text = bench::bigScenario(false);
  return text;
}

void ScanLabels(benchmark::State& state) {
  testing::ScriptHarness h;
  h.script().text.assign(bigScenario());
  for (auto _ : state) {
    scanLabels(h.engine());
    benchmark::DoNotOptimize(h.script().labels.size());
  }
  if (h.script().labels.size() != kMaxLabels) state.SkipWithError("the scenario must hold 5000 labels");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bigScenario().size()));
}
BENCHMARK(ScanLabels)->Unit(benchmark::kMicrosecond);

void CountLineFeedsWithMemchr(benchmark::State& state) {
  const std::string& text = bigScenario();
  for (auto _ : state) {
    size_t lines = 0;
    const char* p = text.data();
    const char* end = p + text.size();
    while (const void* lf = std::memchr(p, '\n', static_cast<size_t>(end - p))) {
      ++lines;
      p = static_cast<const char*>(lf) + 1;
    }
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(CountLineFeedsWithMemchr)->Unit(benchmark::kMicrosecond);

constexpr int kRounds = 100000;
// Three statements a round: inc, add and the if ... goto.
constexpr double kStatementsPerRound = 3;

const std::string kLoop = "*define\ngame\n*start\nmov %0, 0\n*loop\ninc %0\nadd %1, 3\nif %0 < " + std::to_string(kRounds) +
                          " goto *loop\ndefinereset\n";

void runLoop(benchmark::State& state, bool pageTop) {
  testing::ScriptHarness h;
  h.load(kLoop);
  Engine& e = h.engine();
  runBlock(e, Block::Define);
  for (auto _ : state) {
    e.script.restart = false;
    reset(e);
    // Off the top of the page the loop takes no snapshots.
    if (!pageTop) e.text.window.edit().cursorCol = 1;
    runBlock(e, Block::Game);
  }
  if (e.script.vars.num(0) != kRounds) state.SkipWithError("the loop did not run through");
  state.counters["ns_per_statement"] = benchmark::Counter(static_cast<double>(state.iterations()) * kRounds * kStatementsPerRound,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["statements_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kRounds * kStatementsPerRound, benchmark::Counter::kIsRate);
}

void GameLoopMidPage(benchmark::State& state) { runLoop(state, false); }
void GameLoopTopOfPage(benchmark::State& state) { runLoop(state, true); }
BENCHMARK(GameLoopMidPage)->Unit(benchmark::kMillisecond);
BENCHMARK(GameLoopTopOfPage)->Unit(benchmark::kMillisecond);

constexpr int kGrowRounds = 40000;

std::string growLoop(int variable) {
  return "*define\ngame\n*start\nmov $0, \"" + std::string(250, 'x') + "\"\nmov %0, 0\n*loop\nadd $" +
         std::to_string(variable) + ", $0\ninc %0\nif %0 < " + std::to_string(kGrowRounds) + " goto *loop\ndefinereset\n";
}

void runGrowLoop(benchmark::State& state, int variable) {
  testing::ScriptHarness h;
  h.engine().hooks.atPageTop.standIn("bench", [](Engine&) { return true; });
  h.load(growLoop(variable));
  Engine& e = h.engine();
  runBlock(e, Block::Define);
  for (auto _ : state) {
    e.script.restart = false;
    reset(e);
    e.script.vars.setStr(variable, "");
    runBlock(e, Block::Game);
  }
  if (e.script.vars.str(variable).size() != 250u * kGrowRounds) state.SkipWithError("the loop did not run through");
}

void GrowLocalStringAtPageTop(benchmark::State& state) { runGrowLoop(state, 1); }
void GrowGlobalStringAtPageTop(benchmark::State& state) { runGrowLoop(state, 300); }
BENCHMARK(GrowLocalStringAtPageTop)->Unit(benchmark::kMillisecond);
BENCHMARK(GrowGlobalStringAtPageTop)->Unit(benchmark::kMillisecond);

void LuaGotoLoop(benchmark::State& state) {
  lua_State* L = luaL_newstate();
  std::string chunk = "local a, b = 0, 0\n::loop::\na = a + 1\nb = b + 3\nif a < " + std::to_string(kRounds) +
                      " then goto loop end\nreturn a";
  if (luaL_loadstring(L, chunk.c_str()) != LUA_OK) state.SkipWithError("the Lua loop does not compile");
  for (auto _ : state) {
    lua_pushvalue(L, -1);
    lua_call(L, 0, 1);
    benchmark::DoNotOptimize(lua_tointeger(L, -1));
    lua_pop(L, 1);
  }
  lua_close(L);
  state.counters["ns_per_statement"] = benchmark::Counter(static_cast<double>(state.iterations()) * kRounds * kStatementsPerRound,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["statements_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kRounds * kStatementsPerRound, benchmark::Counter::kIsRate);
}
BENCHMARK(LuaGotoLoop)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return zorv::bench::runWithSummary(argc, argv,
                                     {
                                         // The page top, with its snapshot before every statement,
                                         // against the same loop mid-page.
                                         {"GameLoopTopOfPage", "GameLoopMidPage", 1.5},
                                         {"GameLoopMidPage", "LuaGotoLoop", 8},
                                     });
}
