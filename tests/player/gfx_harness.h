// The display layer for tests: a machine and the real graphics layer on CG files kept in memory,
// made with the CG builder's writer, and a frame buffer of this build's size.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "player/graphics/graphics.h"
#include "player/host/frame_size.h"
#include "tests/player/vm_harness.h"
#include "tests/support/golden_picture.h"
#include "tools/cgbuild/cg_format.h"

namespace zorv::player::testing {

// A picture of w x h pixels whose pixel values are given by f(x, y), with palette entry i = pal(i).
inline cgbuild::CgImage image(int w, int h, auto f) {
  cgbuild::CgImage im;
  im.width = w, im.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) im.pixels.push_back(static_cast<uint8_t>(f(x, y)));
  return im;
}

inline std::vector<uint32_t> palette(auto f) {
  std::vector<uint32_t> p;
  for (int i = 0; i < 256; ++i) p.push_back(static_cast<uint32_t>(f(i)));
  return p;
}

// One cell of one part covering the whole image, its origin at the image's top-left corner.
inline cgbuild::CgCell wholeCell(const cgbuild::CgImage& im, uint32_t image = 0, int16_t type = 1) {
  return {"", image, 0, {{type, 0, 0, static_cast<int16_t>(im.width), static_cast<int16_t>(im.height), 0, 0}}};
}

class Gfx {
 public:
  Gfx() : machine(std::make_unique<Machine>(graphics, errors, files)), frame(kFrameWidth * kFrameHeight) {
    graphics.attach(*machine, files);
    files.files["usergxx.bin"] = {};
    graphics.startup();
  }

  // CG files by bank (1, 2, ...), with the index naming them "cgN.bin"; the index is read again.
  void setCgFiles(const std::vector<std::vector<uint8_t>>& cgs) {
    std::vector<std::pair<std::string, uint32_t>> entries;
    for (size_t i = 0; i < cgs.size(); ++i) {
      std::string name = "cg" + std::to_string(i + 1) + ".bin";
      files.files[name] = cgs[i];
      entries.emplace_back(name, static_cast<uint32_t>(cgs[i].size()));
    }
    files.files["usergxx.bin"] = cgbuild::encodeIndex(entries);
    graphics.startup();
  }
  void setCg(const cgbuild::CgFile& f) { setCgFiles({cgbuild::encodeCg(f)}); }

  // One tick's list built by `draws` on the draw tick, then rendered.
  template <typename F>
  void frameOf(F&& draws) {
    graphics.beginList();
    graphics.setDrawTick(true);
    draws();
    graphics.endList();
    graphics.render(frame.data());
  }
  void draw(uint32_t cell, float x, float y, uint32_t flags = 0, int32_t priority = 1, float sx = 1, float sy = 1,
            float angle = 0) {
    CellDraw d;
    d.x = x, d.y = y, d.sx = sx, d.sy = sy, d.cell = cell, d.flags = flags, d.priority = priority, d.angle = angle;
    graphics.list().drawCell(d);
  }

  // Boots the machine with `source` as "comboot.bin".
  void boot(const std::string& source) {
    files.files["comboot.bin"] = assembleOrFail(source);
    machine->boot();
  }
  // One tick on the draw tick, its list completed (and rendered when `render`).
  void tick(bool render = true) {
    graphics.beginList();
    graphics.setDrawTick(true);
    machine->schedulerTick({});
    graphics.endList();
    if (render) graphics.render(frame.data());
  }

  // The cell draws of the completed list in the order they were requested (same priority), each
  // as the left source column and the destination left edge in logical units.
  struct Drawn {
    int column;
    float x, y;
    bool operator==(const Drawn&) const = default;
  };
  std::vector<Drawn> drawn() {
    std::vector<Drawn> out;
    DisplayList& list = graphics.list();
    const DrawCommand* head = list.takeComplete();
    for (const DrawCommand* c = head ? head->next : nullptr; c != nullptr; c = c->next)
      if (c->type == kCmdScaledOpaque || c->type == kCmdScaledTransparent)
        out.insert(out.begin(), {static_cast<int>(c->a0), c->x0 * kLogicalPerPixel, c->y0 * kLogicalPerPixel});
    list.finished();
    return out;
  }

  uint32_t at(int x, int y) const { return frame[static_cast<size_t>(y) * kFrameWidth + x]; }
  // A logical position in frame pixels.
  static int px(int logical) { return logical / kLogicalPerPixel; }

  void background(uint32_t colour) {
    graphics.fades()[0].set(static_cast<int32_t>(colour >> 16 & 0xFF), static_cast<int32_t>(colour >> 8 & 0xFF),
                            static_cast<int32_t>(colour & 0xFF));
    graphics.advanceFades();
  }

  // Compares the frame with tests/player/golden/NAME-W.png (W the frame width). The frame's top
  // bytes are not part of its picture.
  void expectGolden(const std::string& name) const {
    std::vector<uint32_t> rgb(frame.size());
    std::transform(frame.begin(), frame.end(), rgb.begin(), [](uint32_t p) { return p & 0xFFFFFF; });
    EXPECT_EQ(zorv::testing::compareGolden(zorv::testing::PictureView{rgb.data(), kFrameWidth, kFrameHeight},
                                           "tests/player/golden/" + name + "-" + std::to_string(kFrameWidth) + ".png"),
              "");
  }

  Graphics graphics;
  RecordedErrors errors;
  MemoryFiles files;
  std::unique_ptr<Machine> machine;
  std::vector<uint32_t> frame;
};

}  // namespace zorv::player::testing
