// zorvel-check's speed on a generated scenario of 5 MB with 5000 labels, beside its anchor in the same
// run: the engine's own load of the same game folder and its label scan (what every start-up does).
// The check reads every statement and lays out every display line on top of that; the aim is at most
// ten times the anchor (the counter "x_anchor" of the check shows it once the anchor has run).
// A warp to the scenario's last line (`zorvel --warp`) is that check, which works out the way, and
// the run along it with nothing shown; it must stay under 3 seconds on its own (its counter
// "seconds") and within fifteen times the anchor.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "bench/bench_summary.h"
#include "bench/script/big_scenario.h"
#include "engine/script/label_table.h"
#include "engine/script/script_text.h"
#include "engine/script/warp.h"
#include "tests/support/scratch.h"
#include "tests/support/script_harness.h"
#include "tools/zorvel-check/checker.h"
#include "tools/zorvel-check/warp_plan.h"

namespace {

using namespace zorv;

// The game folder, written once for the whole run.
const std::string& gameFolder() {
  static testing::TempFolder folder("check-bench");
  static const std::string path = [] {
    const std::string text = bench::bigScenario(true);
    std::FILE* f = std::fopen((folder.path() + "/0.txt").c_str(), "wb");
    if (f) {
      std::fwrite(text.data(), 1, text.size(), f);
      std::fclose(f);
    }
    return folder.path();
  }();
  return path;
}

double anchorSeconds = 0;

void EngineLoadAndLabelScan(benchmark::State& state) {
  testing::ScriptHarness h;
  const std::string& folder = gameFolder();
  double total = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    if (!engine::loadScenario(folder, h.script().text)) state.SkipWithError("the scenario did not load");
    engine::scanLabels(h.engine());
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    benchmark::DoNotOptimize(h.script().labels.size());
  }
  if (h.script().labels.size() != engine::kMaxLabels) state.SkipWithError("the scenario must hold 5000 labels");
  anchorSeconds = total / static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * h.script().text.size());
}
BENCHMARK(EngineLoadAndLabelScan)->Unit(benchmark::kMillisecond);

void CheckGame(benchmark::State& state) {
  const std::string& folder = gameFolder();
  double total = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    std::optional<check::Report> r = check::checkGame(folder, nullptr);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!r || !r->findings.empty() || r->labels != 5000) state.SkipWithError("the scenario must check clean");
    benchmark::DoNotOptimize(r);
  }
  if (anchorSeconds > 0) state.counters["x_anchor"] = total / static_cast<double>(state.iterations()) / anchorSeconds;
}
BENCHMARK(CheckGame)->Unit(benchmark::kMillisecond);

void WarpToTheLastLine(benchmark::State& state) {
  const std::string& folder = gameFolder();
  const std::string text = bench::bigScenario(true);
  const std::string last = "0.txt:" + std::to_string(std::count(text.begin(), text.end(), '\n'));
  double total = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    std::string why;
    std::optional<engine::WarpRoute> route = check::planWarp(folder, last, &why);
    if (!route) {
      state.SkipWithError(why.c_str());
      return;
    }
    testing::ScriptHarness h;
    engine::startWarp(h.engine(), std::move(*route));
    h.runFolder(folder, 100'000'000);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (h.engine().reader.warping || h.lines("warp") != std::vector<std::string>{last}) {
      state.SkipWithError("the warp did not arrive at the last line");
      return;
    }
  }
  state.counters["seconds"] = total / static_cast<double>(state.iterations());
  if (anchorSeconds > 0) state.counters["x_anchor"] = total / static_cast<double>(state.iterations()) / anchorSeconds;
}
BENCHMARK(WarpToTheLastLine)->Unit(benchmark::kMillisecond);

}  // namespace
int main(int argc, char** argv) {
  return zorv::bench::runWithSummary(argc, argv, {{"WarpToTheLastLine", "EngineLoadAndLabelScan", 15}});
}
