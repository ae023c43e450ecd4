// Collects the fastest repetition of every benchmark and prints each figure beside its anchor: the
// machine is shared and noisy, so ratios are taken between the fastest runs of the same process.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace zorv::bench {

struct Comparison {
  std::string name;    // the benchmark
  std::string anchor;  // the benchmark it is measured against
  double limit = 0;    // the target ratio (at most), 0 for a figure that is only reported
};

class FastestReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;
  // The table of comparisons; a missing benchmark (filtered out) is skipped.
  void printSummary(const std::vector<Comparison>& comparisons) const;

 private:
  std::map<std::string, double> fastestNs_;
};

// Runs the benchmarks registered in the program and prints the summary.
int runWithSummary(int argc, char** argv, const std::vector<Comparison>& comparisons);

}  // namespace zorv::bench
