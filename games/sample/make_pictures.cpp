// Draws the sample game's pictures into a folder: backgrounds, a standing figure, an animated rain
// sprite, a window frame and the click-wait cursors. They are patterns drawn here, so the game needs
// no picture files in the repository.
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/graphics/bmp_file.h"
#include "engine/graphics/surface.h"

namespace {

using zorv::engine::Surface;

void put(Surface& s, int x, int y, uint32_t rgb) {
  if (x < 0 || y < 0 || x >= s.width || y >= s.height) return;
  uint8_t* p = s.rowFromTop(y) + x * 3;
  p[0] = static_cast<uint8_t>(rgb);
  p[1] = static_cast<uint8_t>(rgb >> 8);
  p[2] = static_cast<uint8_t>(rgb >> 16);
}

uint32_t rgb(double r, double g, double b) {
  auto c = [](double v) { return static_cast<uint32_t>(std::lround(std::fmin(255.0, std::fmax(0.0, v)))); };
  return c(r) << 16 | c(g) << 8 | c(b);
}

void box(Surface& s, int x0, int y0, int x1, int y1, uint32_t colour) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) put(s, x, y, colour);
}

// A great gate against the sky: two storeys of roof, pillars, steps.
void gate(Surface& s, uint32_t colour) {
  box(s, 120, 118, 520, 132, colour);  // upper roof
  for (int i = 0; i < 24; ++i) box(s, 120 - i, 132 + i, 520 + i, 133 + i, colour);
  box(s, 150, 156, 490, 230, colour);  // upper storey
  for (int i = 0; i < 30; ++i) box(s, 100 - i, 230 + i, 540 + i, 231 + i, colour);  // lower roof
  for (int x : {130, 230, 390, 490}) box(s, x, 260, x + 22, 430, colour);  // pillars
  box(s, 60, 430, 580, 446, colour);  // steps
}

Surface title() {
  Surface s;
  s.create(640, 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) put(s, x, y, rgb(90 - y / 8.0, 20 + y / 16.0, 30 + y / 10.0));
  gate(s, 0x100808);
  return s;
}

// Dusk: a sky from deep blue to a dull orange, the gate black against it, wet ground.
Surface dusk() {
  Surface s;
  s.create(640, 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const double t = y / 446.0;
      put(s, x, y, y < 446 ? rgb(40 + 150 * t, 50 + 60 * t, 90 - 40 * t) : rgb(30, 32, 36 + (x % 7)));
    }
  gate(s, 0x141014);
  return s;
}

// The room upstairs at night, lit by one small fire.
Surface tower() {
  Surface s;
  s.create(640, 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const double d = std::hypot(x - 420.0, y - 300.0);
      const double glow = std::fmax(0.0, 1.0 - d / 380.0);
      const bool beam = (y / 60) % 2 == 0 && y < 120 && (x / 80) % 2 == 0;
      put(s, x, y, rgb(20 + 200 * glow * glow, 14 + 110 * glow * glow, 10 + 30 * glow) - (beam ? 0x080808 : 0));
    }
  return s;
}

// A standing figure in the alpha layout: the colour half beside its mask half (white opaque).
Surface figure() {
  Surface s;
  s.create(320, 400);
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 160; ++x) {
      const double cx = x - 80.0;
      const bool head = std::hypot(cx, y - 50.0) < 26;
      const double half = y < 80 ? 0 : 30 + (y - 80) * 0.12;
      const bool body = y >= 80 && std::fabs(cx) < half;
      const bool on = head || body;
      const double edge = head ? 26 - std::hypot(cx, y - 50.0) : half - std::fabs(cx);
      const double a = on ? std::fmin(1.0, edge / 3.0) : 0.0;
      put(s, x, y, head ? rgb(200, 170, 140) : rgb(60 + y / 10.0, 50, 90));
      put(s, 160 + x, y, rgb(255 * a, 255 * a, 255 * a));
    }
  return s;
}

// Three cells of falling rain over black (transparent by the top-left pixel).
Surface rain() {
  Surface s;
  s.create(640 * 3, 296);  // above the message window: its cursor is not drawn over
  for (int cell = 0; cell < 3; ++cell)
    for (int i = 0; i < 160; ++i) {
      const int x0 = (i * 97) % 640, y0 = ((i * 57) % 296 + cell * 40) % 296;
      for (int k = 0; k < 14; ++k) {
        const int y = (y0 + k) % 296;
        const int x = x0 - k / 4;
        if (x > 0 && y > 0) put(s, cell * 640 + x, y, 0x8090a0);
      }
    }
  return s;
}

// The message window's frame: a dark panel with a light border; the black corners are transparent.
Surface frame() {
  Surface s;
  s.create(600, 140);
  for (int y = 0; y < 140; ++y)
    for (int x = 0; x < 600; ++x) {
      const bool corner = (x < 4 || x >= 596) && (y < 4 || y >= 136);
      const bool border = x < 3 || x >= 597 || y < 3 || y >= 137;
      put(s, x, y, corner ? 0 : border ? 0xc8b078 : rgb(24, 20 + y / 14.0, 34));
    }
  return s;
}

// Click-wait cursors of three cells over black: a diamond that grows, and a bar for the page wait.
Surface cursor(bool page) {
  Surface s;
  s.create(60, 20);
  for (int cell = 0; cell < 3; ++cell)
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) {
        const int r = 4 + cell * 2;
        const bool on = page ? (y >= 14 - cell * 2 && y < 17 && x >= 3 && x < 17) : std::abs(x - 10) + std::abs(y - 10) < r;
        if (on && x + y > 0) put(s, cell * 20 + x, y, page ? 0x80e0ff : 0xffe080);
      }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_pictures FOLDER\n");
    return 2;
  }
  const std::string dir = argv[1];
  const std::pair<const char*, Surface> pictures[] = {
      {"title.bmp", title()},   {"dusk.bmp", dusk()},           {"tower.bmp", tower()},
      {"figure.bmp", figure()}, {"rain.bmp", rain()},           {"frame.bmp", frame()},
      {"cursor0.bmp", cursor(false)}, {"cursor1.bmp", cursor(true)},
  };
  for (const auto& [name, picture] : pictures) {
    std::string why;
    if (!zorv::engine::saveBmp(picture, dir + "/" + name, &why)) {
      std::fprintf(stderr, "make_pictures: %s: %s\n", name, why.c_str());
      return 1;
    }
  }
  return 0;
}
