// Every benchmark program's main: runs its benchmarks, keeps the fastest repetition of each, and
// prints each comparison row, a figure beside its anchor, with the ratio and whether it meets its
// target. The machine is shared and noisy, so ratios are taken between the fastest runs of the same
// process. A program adds a row with one line in its list:
//
//   int main(int argc, char** argv) {
//     return zorv::bench::runWithSummary(argc, argv, {
//         {"BM_DrawCopy", "BM_Memcpy", 1.5},  // at most 1.5 times the memcpy
//     });
//   }
//
// When ZORV_BENCH_SUMMARY names a file, the rows are also appended to it, so that `./zorv bench`
// shows one table over all programs at the end.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace zorv::bench {

struct Comparison {
  std::string name;    // the benchmark
  std::string anchor;  // the benchmark it is measured against
  double limit = 0;    // the target ratio of their times (at most), 0 for a figure only reported
};

class FastestReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;
  double fastestNs(const std::string& name) const;  // 0 when it did not run
  // The benchmarks that stopped with an error, each with its message.
  const std::vector<std::string>& failures() const { return failures_; }

 private:
  std::map<std::string, double> fastestNs_;
  std::vector<std::string> failures_;
};

// Runs the benchmarks registered in the program and prints the summary. Exit code 1 when a benchmark
// stopped with an error, or, in a run of all of them, when a row names one that did not run.
int runWithSummary(int argc, char** argv, const std::vector<Comparison>& comparisons);

}  // namespace zorv::bench
