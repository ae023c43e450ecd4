// Finding a picture a game names in a folder of 20,000 files: the name in another letter case than
// the file's (served from the folder's kept listing) beside the same name in the right case (one
// look at the file), and beside a plain stat of the file, the anchor.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <string>

#include "bench/bench_summary.h"
#include "platform/game_files.h"
#include "tests/support/scratch.h"

namespace {

using namespace zorv;

constexpr int kFiles = 20000;

struct BigFolder {
  testing::TempFolder folder{"bench"};
  BigFolder() {
    for (int i = 0; i < kFiles; ++i) folder.write("Pics/Picture_" + std::to_string(i) + ".BMP", "");
    // A game's folder was last changed long before it is played; one changed a moment ago has its
    // listing read again at each lookup until the change is a clock step old.
    const std::string pics = folder / "Pics";
    timespec old[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
    ::utimensat(AT_FDCWD, pics.c_str(), old, 0);
  }
};

const testing::TempFolder& bigFolder() {
  static const BigFolder big;
  return big.folder;
}

// Names spread over the folder, so no one entry is found early by luck.
std::string pictureName(int64_t n, bool rightCase) {
  std::string i = std::to_string((n * 7919) % kFiles);
  return rightCase ? "Pics\\Picture_" + i + ".BMP" : "pics\\picture_" + i + ".bmp";
}

void run(benchmark::State& state, bool rightCase) {
  const std::string& folder = bigFolder().path();
  int64_t n = 0;
  for (auto _ : state) {
    auto path = platform::findGameFile(pictureName(n++, rightCase), folder);
    if (!path) state.SkipWithError("a picture was not found");
    benchmark::DoNotOptimize(path);
  }
}

void FindInAnotherCase(benchmark::State& state) { run(state, false); }
void FindInTheRightCase(benchmark::State& state) { run(state, true); }
BENCHMARK(FindInAnotherCase)->Unit(benchmark::kMicrosecond);
BENCHMARK(FindInTheRightCase)->Unit(benchmark::kMicrosecond);

void StatTheFile(benchmark::State& state) {
  const std::string& folder = bigFolder().path();
  int64_t n = 0;
  for (auto _ : state) {
    std::string path = folder + "/Pics/Picture_" + std::to_string((n++ * 7919) % kFiles) + ".BMP";
    struct stat st{};
    benchmark::DoNotOptimize(::stat(path.c_str(), &st));
  }
}
BENCHMARK(StatTheFile)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return zorv::bench::runWithSummary(argc, argv, {}); }
