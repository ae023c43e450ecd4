// Arbitrary CG files through the display layer: the input is loaded as CG bank 1 and its cells are
// drawn directly and through a display object (its palette built from the file), scaled, mirrored,
// rotated and blended, then rendered. Nothing may be read outside the file or the store.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

#include "player/graphics/graphics.h"
#include "player/vm/machine.h"

namespace {

using namespace zorv::player;

// "usergxx.bin" names one file, "cg.bin", of the input's size; that file is the input.
struct InputFiles : ProgramFiles {
  std::span<const uint8_t> input;
  long read(std::string_view name, std::span<uint8_t> into) override {
    if (name == "usergxx.bin") {
      uint8_t index[199 * 8 + 8] = {};
      uint32_t at = 199 * 8, size = static_cast<uint32_t>(input.size());
      std::memcpy(index, &at, 4);
      std::memcpy(index + 4, &size, 4);
      std::memcpy(index + at, "cg.bin", 7);
      size_t n = std::min(into.size(), sizeof index);
      std::memcpy(into.data(), index, n);
      return static_cast<long>(n);
    }
    if (name != "cg.bin") return -1;
    size_t n = std::min(into.size(), input.size());
    std::memcpy(into.data(), input.data(), n);
    return static_cast<long>(n);
  }
};

struct World {
  World() {
    graphics.attach(machine, files);
    frame = std::make_unique<uint32_t[]>(static_cast<size_t>(kFrameWidth) * kFrameHeight);
  }
  Graphics graphics;
  IgnoredErrors errors;
  InputFiles files;
  Machine machine{graphics, errors, files};
  std::unique_ptr<uint32_t[]> frame;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World* w = new World;  // the 16 MiB store is made once
  w->files.input = std::span<const uint8_t>(data, size);
  w->graphics.startup();
  w->graphics.bootReset();
  w->graphics.loadCg(1);
  DisplayList& list = w->graphics.list();
  Task task;
  task.root = &task;
  struct Way {
    float sx, sy, angle;
    uint32_t flags;
  } const ways[] = {
      {1, 1, 0, 0}, {2.5f, 0.5f, 0, 0x4101}, {-1, 3, 0, 0x8200}, {1.5f, 1.5f, 12000, 0x0203}, {0.01f, 40, -3000, 0xC000},
  };
  for (uint32_t index = 0; index < 6; ++index) {
    uint32_t cell = 0x10000 | index;
    list.beginList();
    list.setDrawTick(true);
    for (const Way& way : ways) {
      CellDraw d;
      d.x = 300, d.y = 200, d.sx = way.sx, d.sy = way.sy, d.angle = way.angle, d.flags = way.flags, d.cell = cell;
      list.drawCell(d);
      d.x = -20, d.y = 470;
      list.drawCell(d);
    }
    DisplayObject& o = w->graphics.objects().get(task, 1);
    o.cell = cell;
    o.flags = index * 7;
    o.paletteMode = static_cast<int32_t>(index % 3);
    o.intensity = 100;
    o.paletteDirty = 1;
    o.channels[kChX].value = 320, o.channels[kChY].value = 240;
    o.channels[kChRotation].value = static_cast<float>(index * 5000);
    w->graphics.processObject(o);
    list.endList();
    w->graphics.render(w->frame.get());
  }
  w->graphics.objects().freeAll(task);
  return 0;
}
