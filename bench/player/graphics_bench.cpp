// The player's render pass beside a memcpy of the frame buffer: a full display list of 2047 scaled
// 32x32 transparent parts (copy blend), 500 rotated 64x64 parts, and a whole frame (two ticks and
// the render) of the demo game.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/bench_summary.h"
#include "player/graphics/graphics.h"
#include "player/vm/machine.h"
#include "player/vm/program_files.h"
#include "tools/cgbuild/cg_format.h"

namespace {

using namespace zorv::player;

constexpr size_t kFramePixels = static_cast<size_t>(kFrameWidth) * kFrameHeight;

// A CG file of one 64x64 picture with transparent pixels, cell 0 a 32x32 part of it, cell 1 all.
std::vector<uint8_t> benchCg() {
  zorv::cgbuild::CgFile f;
  zorv::cgbuild::CgImage im;
  im.width = im.height = 64;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) im.pixels.push_back(static_cast<uint8_t>((x * 7 + y * 3) % 9 == 0 ? 255 : (x ^ y) & 0x7F));
  f.images.push_back(im);
  for (int i = 0; i < 256; ++i) f.palette.push_back(0x010305u * static_cast<uint32_t>(i));
  f.cells.push_back({"", 0, 0, {{1, -16, -16, 32, 32, 8, 8}}});
  f.cells.push_back({"", 0, 0, {{1, -32, -32, 64, 64, 0, 0}}});
  return zorv::cgbuild::encodeCg(f);
}

struct Scene {
  Scene() {
    auto cg = benchCg();
    files.files["cg.bin"] = cg;
    files.files["usergxx.bin"] = zorv::cgbuild::encodeIndex({{"cg.bin", static_cast<uint32_t>(cg.size())}});
    graphics.attach(machine, files);
    graphics.startup();
    graphics.loadCg(1);
    frame.resize(kFramePixels);
  }
  // One list of `n` draws of `cell`, at scale `scale` and angle `angle` (varied per draw).
  const DrawCommand* build(int n, uint32_t cell, float scale, float angle) {
    DisplayList& list = graphics.list();
    list.beginList();
    list.setDrawTick(true);
    for (int i = 0; i < n; ++i) {
      CellDraw d;
      d.x = 20 + static_cast<float>((i * 37) % 600), d.y = 20 + static_cast<float>((i * 53) % 440);
      d.sx = d.sy = scale;
      d.cell = cell;
      d.priority = i % 7;
      d.angle = angle == 0 ? 0 : angle + static_cast<float>(i * 97);
      list.drawCell(d);
    }
    list.endList();
    return list.takeComplete();
  }
  Graphics graphics;
  IgnoredErrors errors;
  MemoryProgramFiles files;
  Machine machine{graphics, errors, files};
  std::vector<uint32_t> frame;
};

void BM_MemcpyFrame(benchmark::State& state) {
  std::vector<uint32_t> a(kFramePixels, 1), b(kFramePixels);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), kFramePixels * 4);
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
}

// Renders one list of `n` draws of `cell` at one logical unit a pixel (32x32 frame pixels a part in
// player640) an iteration.
void renderList(benchmark::State& state, int n, uint32_t cell, float angle) {
  auto s = std::make_unique<Scene>();
  const DrawCommand* head = s->build(n, cell, static_cast<float>(kLogicalPerPixel), angle);
  for (auto _ : state) {
    s->graphics.renderer().render(head, 0, s->frame.data());
    benchmark::DoNotOptimize(s->frame.data());
  }
}

void BM_RenderScaled2047(benchmark::State& state) { renderList(state, 2047, 0x10000, 0); }

void BM_RenderRotated500(benchmark::State& state) { renderList(state, 500, 0x10001, 5000); }

// One frame of the demo game's play scene as the host runs it: two ticks (the second one the draw
// tick) and the render, the pad held right and left in turn.
void BM_DemoFrame(benchmark::State& state) {
  std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(std::string(ZORV_BINARY_DIR) + "/games/player-demo");
  auto g = std::make_unique<Graphics>();
  IgnoredErrors errors;
  DiskProgramFiles files;
  auto machine = std::make_unique<Machine>(*g, errors, files);
  g->attach(*machine, files);
  g->startup();
  machine->boot();
  std::vector<uint32_t> frame(kFramePixels);
  TickInputs in;
  auto tick = [&](bool draw) {
    g->beginList();
    g->setDrawTick(draw);
    machine->schedulerTick(in);
    g->endList();
  };
  for (int i = 0; i < 40; ++i) tick(false);
  in.edges.z = 1;  // leave the title
  tick(false);
  in.edges.z = 0;
  for (int i = 0; i < 60; ++i) tick(false);
  int64_t n = 0;
  for (auto _ : state) {
    in.pad.right = (n / 30) % 2, in.pad.left = 1 - in.pad.right;
    tick(false);
    tick(true);
    g->render(frame.data());
    benchmark::DoNotOptimize(frame.data());
    ++n;
  }
  std::filesystem::current_path(old);
}

BENCHMARK(BM_MemcpyFrame)->Repetitions(5);
BENCHMARK(BM_DemoFrame)->Repetitions(5);
BENCHMARK(BM_RenderScaled2047)->Repetitions(5);
BENCHMARK(BM_RenderRotated500)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  return zorv::bench::runWithSummary(argc, argv,
                                     {
                                         // Half of what they took at first (42 and 69 frame copies).
                                         {"BM_RenderScaled2047", "BM_MemcpyFrame", 21},
                                         {"BM_RenderRotated500", "BM_MemcpyFrame", 34.5},
                                         {"BM_DemoFrame", "BM_MemcpyFrame", 0},
                                     });
}
