// Decoding and presenting one second of a 640x480 movie (25 frames, with its PCM sound track pulled
// as the mixer would), for MJPEG and MPEG-4, beside its anchor: the same 25 frames only copied into
// the window. "core_percent" is the share of one core that one second of the movie costs.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_summary.h"
#include "engine/media/movie_file.h"
#include "platform/headless/headless_platform.h"
#include "tests/support/scratch.h"

namespace zorv::engine {
namespace {

constexpr int kFrames = 25;

void percentOfCore(benchmark::State& state) {
  // One iteration is one second of the movie.
  state.counters["core_percent"] = benchmark::Counter(0.01, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

std::string movie(const std::string& codec) {
  static testing::TempFolder dir("movie-bench");
  std::string path = dir / (codec + ".avi");
  std::string command = "ffmpeg -v error -y -f lavfi -i testsrc2=size=640x480:rate=25 -f lavfi -i "
                        "sine=frequency=440:sample_rate=44100 -t 1 -c:v " + codec +
                        " -q:v 4 -c:a pcm_s16le '" + path + "' </dev/null";
  if (std::system(command.c_str()) != 0) return "";
  return path;
}

std::unique_ptr<platform::Platform> headless() {
  std::string why;
  return platform::createHeadlessPlatform({}, &why);
}

void playSecond(benchmark::State& state, const std::string& codec) {
  std::string path = movie(codec);
  if (path.empty()) return state.SkipWithError("ffmpeg is missing: install the package ffmpeg (./zorv setup)");
  auto p = headless();
  std::vector<int16_t> pcm(441 * 2);
  for (auto _ : state) {
    MovieFile::Failure why;
    auto film = MovieFile::open(path, &why);
    if (!film) return state.SkipWithError(why.text.c_str());
    auto sound = film->sound();
    for (int f = 0; f < kFrames; ++f) {
      if (film->advanceTo(f * 1000 / kFrames))
        p->window().presentTopDown32(film->picture(), 640, 480, {0, 0, 640, 480}, 0, 0, 1);
      for (int b = 0; b < 4 && sound; ++b) sound->read(pcm.data(), 441);  // 40 ms of sound per frame
    }
    benchmark::DoNotOptimize(p->window().client().data());
  }
  percentOfCore(state);
}

void BM_PresentOnly(benchmark::State& state) {
  auto p = headless();
  std::vector<uint32_t> frame(640 * 480, 0x00336699);
  for (auto _ : state) {
    for (int f = 0; f < kFrames; ++f) {
      frame[static_cast<size_t>(f)] = static_cast<uint32_t>(f);
      p->window().presentTopDown32(frame.data(), 640, 480, {0, 0, 640, 480}, 0, 0, 1);
    }
    benchmark::DoNotOptimize(p->window().client().data());
  }
  percentOfCore(state);
}
BENCHMARK(BM_PresentOnly)->Unit(benchmark::kMillisecond);

void BM_MovieMjpeg(benchmark::State& state) { playSecond(state, "mjpeg"); }
BENCHMARK(BM_MovieMjpeg)->Unit(benchmark::kMillisecond);

void BM_MovieMpeg4(benchmark::State& state) { playSecond(state, "mpeg4"); }
BENCHMARK(BM_MovieMpeg4)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorv::engine

int main(int argc, char** argv) { return zorv::bench::runWithSummary(argc, argv, {}); }
