/*
 * Runs the registered benchmarks through a console reporter that also keeps the lowest time per
 * name, then prints ratios from those times. ReportRuns fills the map during the run, so
 * printSummary must come after it.
 */
#include "bench/graphics/bench_summary.h"

#include <cstdio>

namespace zorv::bench {

void FastestReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& r : runs) {
    // Repetitions also yield aggregate rows; a standard deviation, being small, would pass for the
    // fastest run.
    if (r.run_type != Run::RT_Iteration || r.iterations == 0) continue;
    // The function name lacks suffixes such as "/repeats:12", so all repetitions share one key.
    std::string name = r.run_name.function_name;
    if (!r.run_name.args.empty()) name += "/" + r.run_name.args;
    // The time comes in the run's own unit: 2 ms becomes 2e6 ns.
    double ns = r.GetAdjustedRealTime() * (r.time_unit == benchmark::kMicrosecond   ? 1e3
                                           : r.time_unit == benchmark::kMillisecond ? 1e6
                                                                                    : 1.0);
    auto it = fastestNs_.find(name);
    if (it == fastestNs_.end() || ns < it->second) fastestNs_[name] = ns;
  }
  ConsoleReporter::ReportRuns(runs);
}

void FastestReporter::printSummary(const std::vector<Comparison>& comparisons) const {
  std::printf("\n%-34s %12s  %-26s %12s %8s %8s\n", "benchmark (fastest run)", "ns", "anchor", "anchor ns", "ratio",
              "target");
  for (const Comparison& c : comparisons) {
    auto a = fastestNs_.find(c.name), b = fastestNs_.find(c.anchor);
    if (a == fastestNs_.end() || b == fastestNs_.end()) continue;
    double ratio = a->second / b->second;
    char target[32] = "-";
    // With limit 1.5, a ratio of 1.2 gives "<=1.50 met".
    if (c.limit > 0) std::snprintf(target, sizeof target, "<=%.2f %s", c.limit, ratio <= c.limit ? "met" : "MISSED");
    std::printf("%-34s %12.0f  %-26s %12.0f %8.3f %s\n", c.name.c_str(), a->second, c.anchor.c_str(), b->second, ratio,
                target);
  }
}

int runWithSummary(int argc, char** argv, const std::vector<Comparison>& comparisons) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  FastestReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printSummary(comparisons);
  benchmark::Shutdown();
  return 0;
}

}  // namespace zorv::bench
