// Draws the demo game's pictures and writes them as indexed PNGs into the folder given: a cell font,
// the title banner, the ship, a star, four frames of a spinner, the backdrop and a striped panel.
// Everything is computed, so the pictures are the same on every machine.
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "common/byte_io.h"
#include "tools/cgbuild/picture.h"

namespace {

using zorv::cgbuild::Picture;
using zorv::cgbuild::kTransparent;

// A 5x7 font for what the demo writes: capitals, digits and a little punctuation; small letters
// are drawn as capitals.
const char* glyphRows(char c) {
  switch (c) {
    case 'A': return " ### #   ##   #######   ##   ##   #";
    case 'B': return "#### #   ##   ##### #   ##   ##### ";
    case 'C': return " ### #   ##    #    #    #   # ### ";
    case 'D': return "#### #   ##   ##   ##   ##   ##### ";
    case 'E': return "######    #    #### #    #    #####";
    case 'F': return "######    #    #### #    #    #    ";
    case 'G': return " ### #   ##    # ####   ##   # ####";
    case 'H': return "#   ##   ##   #######   ##   ##   #";
    case 'I': return " ###   #    #    #    #    #   ### ";
    case 'J': return "  ###   #    #    #    # #  #  ##  ";
    case 'K': return "#   ##  # # #  ##   # #  #  # #   #";
    case 'L': return "#    #    #    #    #    #    #####";
    case 'M': return "#   ### ### # ## # ##   ##   ##   #";
    case 'N': return "#   ###  ## # ##  ###   ##   ##   #";
    case 'O': return " ### #   ##   ##   ##   ##   # ### ";
    case 'P': return "#### #   ##   ##### #    #    #    ";
    case 'Q': return " ### #   ##   ##   ## # ##  #  ## #";
    case 'R': return "#### #   ##   ##### # #  #  # #   #";
    case 'S': return " #####    #     ###     #    ##### ";
    case 'T': return "#####  #    #    #    #    #    #  ";
    case 'U': return "#   ##   ##   ##   ##   ##   # ### ";
    case 'V': return "#   ##   ##   ##   ##   # # #   #  ";
    case 'W': return "#   ##   ##   ## # ## # ### ###   #";
    case 'X': return "#   ##   # # #   #   # # #   ##   #";
    case 'Y': return "#   ##   # # #   #    #    #    #  ";
    case 'Z': return "#####    #   #   #   #   #    #####";
    case '0': return " ### #   ##  ### # ###  ##   # ### ";
    case '1': return "  #   ##    #    #    #    #   ### ";
    case '2': return " ### #   #    #   #   #   #   #####";
    case '3': return "#####   #   #     #     ##   # ### ";
    case '4': return "   #   ##  # # #  # #####   #    # ";
    case '5': return "######    ####     #    ##   # ### ";
    case '6': return "  ##  #   #    #### #   ##   # ### ";
    case '7': return "#####    #   #   #   #    #    #   ";
    case '8': return " ### #   ##   # ### #   ##   # ### ";
    case '9': return " ### #   ##   # ####    #   #  ##  ";
    case ':': return "      ##   ##        ##   ##       ";
    case '.': return "                          ##   ##  ";
    case '-': return "               #####               ";
    case '+': return "       #    #  #####  #    #       ";
    case '!': return "  #    #    #    #    #         #  ";
    case '?': return " ### #   #    #   #   #         #  ";
    case '/': return "    #    #   #   #   #   #    #    ";
    default: return nullptr;
  }
}

Picture blank(int w, int h) {
  Picture p;
  p.image.width = w, p.image.height = h;
  p.image.pixels.assign(static_cast<size_t>(w) * h, kTransparent);
  return p;
}

void set(Picture& p, int x, int y, uint8_t v) {
  if (x >= 0 && y >= 0 && x < p.image.width && y < p.image.height)
    p.image.pixels[static_cast<size_t>(y) * p.image.width + x] = v;
}

uint8_t get(const Picture& p, int x, int y) {
  if (x < 0 || y < 0 || x >= p.image.width || y >= p.image.height) return kTransparent;
  return p.image.pixels[static_cast<size_t>(y) * p.image.width + x];
}

uint32_t rgb(double r, double g, double b) {
  auto c = [](double v) { return static_cast<uint32_t>(std::lround(std::fmin(std::fmax(v, 0.0), 1.0) * 255)); };
  return c(r) << 16 | c(g) << 8 | c(b);
}

// 96 characters, 16 to a row, each 16x16: the 5x7 shapes at twice their size in white (1) with a
// dark outline (0) on a transparent ground.
Picture font() {
  Picture p = blank(256, 96);
  p.palette[0] = 0x101830;
  p.palette[1] = 0xFFFFFF;
  for (int code = 32; code < 128; ++code) {
    char c = static_cast<char>(code >= 'a' && code <= 'z' ? code - 32 : code);
    const char* rows = glyphRows(c);
    if (rows == nullptr) continue;
    int ox = (code - 32) % 16 * 16 + 3, oy = (code - 32) / 16 * 16 + 1;
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 5; ++x)
        if (rows[y * 5 + x] == '#')
          for (int k = 0; k < 4; ++k) set(p, ox + 2 * x + k % 2, oy + 2 * y + k / 2, 1);
    for (int y = oy - 1; y < oy + 15; ++y)
      for (int x = ox - 1; x < ox + 11; ++x) {
        if (get(p, x, y) != kTransparent) continue;
        for (int d = 0; d < 9; ++d)
          if (get(p, x + d % 3 - 1, y + d / 3 - 1) == 1) {
            set(p, x, y, 0);
            break;
          }
      }
  }
  return p;
}

// A banner: a blue gradient with a light border and rounded corners.
Picture title() {
  Picture p = blank(400, 64);
  for (int i = 0; i < 64; ++i) p.palette[i] = rgb(0.1 + i / 120.0, 0.2 + i / 90.0, 0.5 + i / 130.0);
  p.palette[64] = 0xF0F0FF;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 400; ++x) {
      int cx = std::min(x, 399 - x), cy = std::min(y, 63 - y);
      if (cx < 8 && cy < 8 && (8 - cx) * (8 - cx) + (8 - cy) * (8 - cy) > 64) continue;
      bool border = cx < 3 || cy < 3;
      set(p, x, y, border ? 64 : static_cast<uint8_t>((x + 2 * y) * 63 / 526));
    }
  return p;
}

// The ship: an arrow pointing right, its body shaded.
Picture ship() {
  Picture p = blank(32, 32);
  p.palette[0] = 0x203040;
  for (int i = 1; i < 16; ++i) p.palette[i] = rgb(1.0, 0.4 + i / 30.0, 0.1);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      int dy = std::abs(y - 16);
      if (x < 2 || x > 30 || dy > (30 - x) / 2 + 1) continue;
      bool edge = dy >= (30 - x) / 2 || x < 4;
      set(p, x, y, edge ? 0 : static_cast<uint8_t>(1 + (x / 2) % 15));
    }
  return p;
}

// An eight-pointed star with a gradient from its centre.
Picture star() {
  Picture p = blank(64, 64);
  for (int i = 0; i < 32; ++i) p.palette[i] = rgb(1.0, 1.0 - i / 40.0, 0.3 + i / 60.0);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      double dx = x - 31.5, dy = y - 31.5, r = std::hypot(dx, dy), a = std::atan2(dy, dx);
      double reach = 14 + 17 * std::pow(std::fabs(std::cos(4 * a)), 3);
      if (r <= reach) set(p, x, y, static_cast<uint8_t>(std::fmin(31.0, r)));
    }
  return p;
}

// Four frames of a ring whose bright segment goes round.
Picture spinner() {
  Picture p = blank(128, 32);
  p.palette[0] = 0x206040;
  p.palette[1] = 0x60FFA0;
  for (int f = 0; f < 4; ++f)
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        double dx = x - 15.5, dy = y - 15.5, r = std::hypot(dx, dy);
        if (r < 8 || r > 15) continue;
        int quarter = static_cast<int>(std::floor((std::atan2(dy, dx) + M_PI) / (M_PI / 2))) % 4;
        set(p, f * 32 + x, y, quarter == f ? 1 : 0);
      }
  return p;
}

// The backdrop: a dusk gradient with a faint grid (opaque).
Picture backdrop() {
  Picture p = blank(320, 240);
  for (int i = 0; i < 60; ++i) p.palette[i] = rgb(0.05 + i / 200.0, 0.05 + i / 400.0, 0.2 + i / 150.0);
  p.palette[60] = 0x3A3A70;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) set(p, x, y, (x % 40 == 0 || y % 40 == 0) ? 60 : static_cast<uint8_t>(y / 4));
  return p;
}

// Diagonal stripes in two colours (opaque), seen through the clip window.
Picture stripes() {
  Picture p = blank(320, 120);
  p.palette[0] = 0xE0C040;
  p.palette[1] = 0x803020;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 320; ++x) set(p, x, y, ((x + y) / 12) % 2);
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return std::fprintf(stderr, "usage: make_pictures FOLDER\n"), 2;
  const std::string dir = argv[1];
  const std::pair<const char*, std::function<Picture()>> pictures[] = {
      {"font.png", font}, {"title.png", title}, {"ship.png", ship}, {"star.png", star},
      {"spinner.png", spinner}, {"backdrop.png", backdrop}, {"stripes.png", stripes},
  };
  for (const auto& [name, make] : pictures) {
    std::string why;
    auto png = zorv::cgbuild::encodeIndexedPng(make(), &why);
    if (!png || !zorv::writeFile(dir + "/" + name, *png, &why))
      return std::fprintf(stderr, "make_pictures: %s: %s\n", name, why.c_str()), 1;
  }
  return 0;
}
