// zorvel-check's speed on a generated scenario of 5 MB with 5000 labels, beside its anchor in the same
// run: the engine's own load of the same game folder and its label scan (what every start-up does).
// The check reads every statement and lays out every display line on top of that; the aim is at most
// ten times the anchor (the counter "x_anchor" of the check shows it once the anchor has run).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>

#include "engine/script/label_table.h"
#include "engine/script/script_text.h"
#include "tests/support/scratch.h"
#include "tests/support/script_harness.h"
#include "tools/zorvel-check/checker.h"

namespace {

using namespace zorv;

// About 5 MB: display lines of 60 to 400 bytes of Shift-JIS text (kana and kanji), each ending in a
// page wait so that no page overflows, command lines between them, and 5000 labels spread through it,
// each running on into the next.
std::string bigScenario() {
  constexpr size_t kSize = 5 * 1024 * 1024 - 4096;
  constexpr int kLabels = 5000;
  std::mt19937 random(7);
  std::string s = "*define\ngame\n*start\n";
  std::string line;
  int labels = 1;  // label_1 .. label_4998, with *define and *start 5000 in all
  for (size_t n = 0; s.size() < kSize; ++n) {
    if (labels <= kLabels - 2 && s.size() * kLabels / kSize >= static_cast<size_t>(labels)) {
      s += "*label_" + std::to_string(labels++) + "\n";
    }
    if (n % 7 == 3) {
      s += "mov %" + std::to_string(n % 200) + ", " + std::to_string(n) + "\n";
      continue;
    }
    line = "\x81\x75";  // 「
    const size_t length = 60 + random() % 340;
    while (line.size() < length) {
      if (random() % 3 == 0) {
        line += static_cast<char>(0x88 + random() % 0x10);
        line += static_cast<char>(0x9F + random() % 0x5D);
      } else {
        line += '\x82';
        line += static_cast<char>(0x9F + random() % 0x53);
      }
    }
    s += line + "\x81\x76\\\n";  // 」 and the page wait
  }
  while (labels <= kLabels - 2) s += "*label_" + std::to_string(labels++) + "\n";
  return s + "end\n";
}

// The game folder, written once for the whole run.
const std::string& gameFolder() {
  static testing::TempFolder folder("check-bench");
  static const std::string path = [] {
    const std::string text = bigScenario();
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

}  // namespace
BENCHMARK_MAIN();
