/*
 * Runs a program's registered benchmarks and turns their times into a table of ratios. While the
 * library runs, the reporter receives the finished runs, keeps the lowest time under each name and
 * collects errors. Afterwards runWithSummary looks up both names of each comparison, formats the
 * rows and derives the exit code, so the lookups have to follow RunSpecifiedBenchmarks. A time of
 * 0 means "did not run" throughout.
 */
#include "bench/bench_summary.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace zorv::bench {

void FastestReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& r : runs) {
    // The key leaves out name parts such as "repeats:12", so that all repetitions of a benchmark
    // share one entry and match the plain names in the comparisons.
    std::string name = r.run_name.function_name;
    if (!r.run_name.args.empty()) name += "/" + r.run_name.args;
    if (r.error_occurred) failures_.push_back(name + ": " + r.error_message);
    // Aggregates such as the mean or the deviation are not measured runs and must not compete for
    // the minimum.
    if (r.run_type != Run::RT_Iteration || r.iterations == 0 || r.error_occurred) continue;
    // The adjusted time is per iteration in the run's own unit: 2.5 in milliseconds becomes 2.5 *
    // 1e9 / 1e3 = 2500000 ns.
    const double ns = r.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(r.time_unit);
    auto it = fastestNs_.find(name);
    if (it == fastestNs_.end() || ns < it->second) fastestNs_[name] = ns;
  }
  ConsoleReporter::ReportRuns(runs);
}

double FastestReporter::fastestNs(const std::string& name) const {
  auto it = fastestNs_.find(name);
  return it == fastestNs_.end() ? 0 : it->second;
}

namespace {

constexpr const char* kRowFormat = "%-22s %-30s %12s  %-28s %12s %10s %10s  %s\n";

std::string row(const char* program, const Comparison& c, double ns, double anchorNs) {
  auto number = [](const char* format, double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, format, v);
    return std::string(buf);
  };
  const bool ran = ns > 0 && anchorNs > 0;
  const double ratio = ran ? ns / anchorNs : 0;
  const std::string target = c.limit > 0 ? number("<=%.2f", c.limit) : "-";
  // NOT RUN is tested first, because the ratio is 0 there and would otherwise pass as met. 300 ns
  // against 250 ns with a limit of 1.5 gives 1.200, which is met.
  const char* verdict = !ran ? "NOT RUN" : c.limit <= 0 ? "-" : ratio <= c.limit ? "met" : "MISSED";
  char line[256];
  std::snprintf(line, sizeof line, kRowFormat, program, c.name.c_str(), ns > 0 ? number("%.0f", ns).c_str() : "-",
                c.anchor.c_str(), anchorNs > 0 ? number("%.0f", anchorNs).c_str() : "-",
                ran ? number("%.3f", ratio).c_str() : "-", target.c_str(), verdict);
  return line;
}

std::string header() {
  char line[256];
  std::snprintf(line, sizeof line, kRowFormat, "program", "benchmark (fastest run)", "ns", "anchor", "anchor ns", "ratio",
                "target", "");
  return line;
}

// The rows for the table `./zorv bench` prints at the end, the header first in an empty file.
void appendToSummaryFile(const std::string& rows) {
  const char* path = std::getenv("ZORV_BENCH_SUMMARY");
  if (!path || !*path) return;
  std::error_code ec;
  // A missing file counts as empty, and the error code keeps both calls from throwing.
  const bool empty = !std::filesystem::exists(path, ec) || std::filesystem::file_size(path, ec) == 0;
  FILE* f = std::fopen(path, "a");
  if (!f) {
    std::fprintf(stderr, "cannot add to the benchmark summary %s\n", path);
    return;
  }
  if (empty) std::fputs(header().c_str(), f);
  std::fputs(rows.c_str(), f);
  std::fclose(f);
}

}  // namespace

int runWithSummary(int argc, char** argv, const std::vector<Comparison>& comparisons) {
  const std::string program = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "bench";
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  FastestReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  // A filtered run leaves rows out on purpose; in a run of everything a row that did not run names a
  // benchmark that does not exist.
  const std::string filter = benchmark::GetBenchmarkFilter();
  // The library treats these three filters alike, as a run of every benchmark.
  const bool everything = filter.empty() || filter == "." || filter == "all";
  int code = 0;
  std::string rows;
  for (const Comparison& c : comparisons) {
    const double ns = reporter.fastestNs(c.name), anchorNs = reporter.fastestNs(c.anchor);
    const bool ran = ns > 0 && anchorNs > 0;
    if (ran || everything) rows += row(program.c_str(), c, ns, anchorNs);
    if (!ran && everything) code = 1;
  }
  if (!rows.empty()) {
    std::printf("\n%s%s", header().c_str(), rows.c_str());
    appendToSummaryFile(rows);
  }
  for (const std::string& failure : reporter.failures()) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), failure.c_str());
    code = 1;
  }
  return code;
}

}  // namespace zorv::bench
