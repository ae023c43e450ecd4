// Arbitrary programs through the machine and the real display layer: the input is the boot program
// (and every program file it runs); a fixed CG file is bank 1. Every tick builds a list (every
// other one on the draw tick) and every frame renders it, so object, text and clip instructions with
// any operand values reach the blitters.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "player/graphics/graphics.h"
#include "player/vm/machine.h"
#include "tools/cgbuild/cg_format.h"

namespace {

using namespace zorv::player;

// Bank 1: a 16x16 picture with transparent pixels, cells of one and of two parts, a font's worth.
std::vector<uint8_t> fixedCg() {
  zorv::cgbuild::CgFile f;
  zorv::cgbuild::CgImage im;
  im.width = im.height = 16;
  for (int i = 0; i < 256; ++i) im.pixels.push_back(static_cast<uint8_t>(i % 7 == 0 ? 255 : i));
  f.images.push_back(im);
  for (int i = 0; i < 512; ++i) f.palette.push_back(0x010203u * static_cast<uint32_t>(i));
  for (int16_t c = 0; c < 128; ++c)
    f.cells.push_back({"", 0, static_cast<uint32_t>(c % 2) * 256,
                       {{static_cast<int16_t>(1 + c % 2), -8, -8, 16, 16, 0, 0}, {1, 0, 0, 4, 4, static_cast<int16_t>(c % 12), 3}}});
  return zorv::cgbuild::encodeCg(f);
}

struct Files : ProgramFiles {
  std::span<const uint8_t> input;
  std::vector<uint8_t> cg = fixedCg();
  std::vector<uint8_t> index = zorv::cgbuild::encodeIndex({{"cg.bin", static_cast<uint32_t>(cg.size())}});
  long read(std::string_view name, std::span<uint8_t> into) override {
    std::span<const uint8_t> from = input;
    if (name == "cg.bin") from = cg;
    else if (name == "usergxx.bin") from = index;
    else if (name.size() % 2 == 1 && name != "comboot.bin") return -1;
    size_t n = std::min(into.size(), from.size());
    std::copy_n(from.begin(), n, into.begin());
    return static_cast<long>(n);
  }
};

struct World {
  World() { graphics.attach(machine, files); }
  Graphics graphics;
  IgnoredErrors errors;
  Files files;
  Machine machine{graphics, errors, files};
  std::vector<uint32_t> frame = std::vector<uint32_t>(static_cast<size_t>(kFrameWidth) * kFrameHeight);
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The store and the lists are made once, as in the player; what a boot keeps (registers, global
  // records, the random state) is cleared, so that a finding replays on its own.
  static World* w = new World;
  w->machine.regs.fill(0.0f);
  w->machine.records.fill(FieldRecord{});
  w->machine.randomState = kRandomSeed;
  w->files.input = std::span<const uint8_t>(data, size);
  w->machine.setInstructionBudget(4096);
  w->graphics.startup();
  w->machine.boot();
  for (int tick = 0; tick < 32; ++tick) {
    TickInputs in;
    uint8_t b = size ? data[tick % size] : 0;
    in.pad.left = b & 1, in.pad.up = (b >> 1) & 1, in.edges.z = (b >> 2) & 1;
    if (tick == 16) {
      w->graphics.restartReset();
      w->machine.boot();
    }
    w->graphics.beginList();
    w->graphics.setDrawTick(tick % 2 == 1);
    w->machine.schedulerTick(in);
    w->graphics.endList();
    if (tick % 2 == 1) w->graphics.render(w->frame.data());
  }
  return 0;
}
