// Draws the sample game's pictures into a folder: the title screen with its buttons, backgrounds,
// two endings, a standing figure, an animated rain sprite, a window frame, the click-wait cursors and
// the lookback's page buttons.
// They are patterns drawn here, with the few words on them rendered from one pinned font file, so the
// game needs no picture files in the repository and draws the same pixels on every machine.
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "common/sjis.h"
#include "engine/graphics/bmp_file.h"
#include "engine/graphics/surface.h"
#include "platform/glyphs/glyph_service.h"

namespace {

using zorv::engine::Surface;
using zorv::platform::GlyphService;

constexpr const char* kFontFile = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
constexpr const char* kFontPackage = "fonts-ipafont-gothic";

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

uint32_t get(const Surface& s, int x, int y) {
  const uint8_t* p = s.rowFromTop(y) + x * 3;
  return uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
}

void box(Surface& s, int x0, int y0, int x1, int y1, uint32_t colour) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) put(s, x, y, colour);
}

// Words drawn into pictures: each full-width character rendered at three times its cell and brought
// down by averaging each 3x3 block, then laid over the picture in one colour.
class Lettering {
 public:
  static std::optional<Lettering> open(std::string* why) {
    zorv::platform::GlyphServiceSetup setup;
    setup.fontFile = kFontFile;
    auto service = GlyphService::create(setup, why);
    if (!service) return std::nullopt;
    auto face = service->findFace("", why);
    if (!face) return std::nullopt;
    return Lettering(std::move(service), *face);
  }

  // `utf8` from (x, y), one cell of `size` pixels per character.
  void draw(Surface& s, int x, int y, int size, std::string_view utf8, uint32_t colour) {
    const std::string sjis = zorv::utf8ToSjis(utf8);
    for (size_t i = 0; i + 1 < sjis.size(); i += 2, x += size) {
      if (!service_->renderCell(face_, size, size, false, static_cast<uint8_t>(sjis[i]),
                                static_cast<uint8_t>(sjis[i + 1]), canvas_))
        continue;
      for (int j = 0; j < size; ++j)
        for (int k = 0; k < size; ++k) {
          if (x + k < 0 || y + j < 0 || x + k >= s.width || y + j >= s.height) continue;
          int sum = 0;
          for (int dy = 0; dy < 3; ++dy)
            for (int dx = 0; dx < 3; ++dx) sum += canvas_.row(3 * j + dy)[3 * k + dx];
          const double a = sum / (9.0 * 255.0);
          if (a <= 0) continue;
          const uint32_t under = get(s, x + k, y + j);
          auto mix = [&](int shift) { return ((colour >> shift) & 255) * a + ((under >> shift) & 255) * (1 - a); };
          put(s, x + k, y + j, rgb(mix(16), mix(8), mix(0)));
        }
    }
  }

  // The width of `utf8` in pixels at `size`: every character is full-width.
  static int width(std::string_view utf8, int size) {
    return static_cast<int>(zorv::utf8ToSjis(utf8).size() / 2) * size;
  }

 private:
  Lettering(std::unique_ptr<GlyphService> service, zorv::platform::FaceId face)
      : service_(std::move(service)), face_(face) {}
  std::unique_ptr<GlyphService> service_;
  zorv::platform::FaceId face_;
  zorv::platform::GlyphCanvas canvas_;
};

// A great gate against the sky: two storeys of roof, pillars, steps.
void gate(Surface& s, uint32_t colour) {
  box(s, 120, 118, 520, 132, colour);  // upper roof
  for (int i = 0; i < 24; ++i) box(s, 120 - i, 132 + i, 520 + i, 133 + i, colour);
  box(s, 150, 156, 490, 230, colour);  // upper storey
  for (int i = 0; i < 30; ++i) box(s, 100 - i, 230 + i, 540 + i, 231 + i, colour);  // lower roof
  for (int x : {130, 230, 390, 490}) box(s, x, 260, x + 22, 430, colour);  // pillars
  box(s, 60, 430, 580, 446, colour);  // steps
}

// The title screen's buttons: where each stands on the screen and where its highlighted look lies in
// the picture, below the 480 rows the screen shows. The scenario's `btn` lines repeat these numbers.
struct TitleButton {
  const char* label;
  int y;       // on the screen; x is kButtonX
  int hoverY;  // in the picture, below the screen
};
constexpr int kButtonX = 255, kButtonW = 130, kButtonH = 36;
constexpr TitleButton kTitleButtons[] = {{"はじめから", 310, 480}, {"おわり", 360, 516}};

void plate(Surface& s, Lettering& letters, int x, int y, const char* label, bool lit) {
  box(s, x, y, x + kButtonW, y + kButtonH, lit ? 0xc8b078 : 0x685838);
  box(s, x + 2, y + 2, x + kButtonW - 2, y + kButtonH - 2, lit ? 0x703018 : 0x201418);
  const int size = 20;
  letters.draw(s, x + (kButtonW - Lettering::width(label, size)) / 2, y + (kButtonH - size) / 2, size, label,
               lit ? 0xffffff : 0xb0a890);
}

// The title screen and its buttons in one picture: the screen's 640x480 with every button in its
// normal look, and under it the buttons' highlighted looks, which `btn` copies over the screen.
Surface title(Lettering& letters) {
  Surface s;
  s.create(640, kTitleButtons[1].hoverY + kButtonH);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) put(s, x, y, rgb(90 - y / 8.0, 20 + y / 16.0, 30 + y / 10.0));
  gate(s, 0x100808);
  letters.draw(s, (640 - Lettering::width("羅生門", 64)) / 2, 24, 64, "羅生門", 0xffd080);
  letters.draw(s, (640 - Lettering::width("芥川龍之介", 16)) / 2, 94, 16, "芥川龍之介", 0xe0d0c0);
  box(s, 0, 480, 640, s.height, 0);
  for (const TitleButton& b : kTitleButtons) {
    plate(s, letters, kButtonX, b.y, b.label, false);
    plate(s, letters, kButtonX, b.hoverY, b.label, true);
  }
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

// The first ending: the gate black against a night without stars, one faint glow left upstairs, the
// steps wet with rain.
Surface nightEnding() {
  Surface s;
  s.create(640, 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const double glow = std::fmax(0.0, 1.0 - std::hypot(x - 320.0, (y - 190.0) * 2) / 160.0);
      const bool drop = (x * 7 + y * 3) % 131 < 2 && (x + y / 3) % 5 == 0;
      const double t = y / 446.0, wet = drop ? 30 : 0;
      put(s, x, y, y < 446 ? rgb(10 + 24 * t + 90 * glow * glow + wet, 12 + 22 * t + 40 * glow * glow + wet, 30 + 36 * t + wet)
                           : rgb(14, 14, 20 + (x % 5)));
    }
  gate(s, 0x040306);
  box(s, 280, 170, 360, 212, 0x402010);  // the upper storey's opening, a fire still burning inside
  return s;
}

// The second ending: the rain thinning before dawn, the sky grey going pale gold, the gate far off.
Surface dawnEnding() {
  Surface s;
  s.create(640, 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const double t = y / 446.0;
      put(s, x, y, y < 446 ? rgb(80 + 150 * t, 90 + 110 * t, 120 + 20 * t) : rgb(70 + (x % 9), 72, 80));
    }
  gate(s, 0x3c3840);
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

// The lookback's page buttons: a triangle on a rounded plate, pointing up or down, lit while the
// pointer is over it. The black around the plate is the colour the engine leaves out.
Surface pageButton(bool up, bool lit) {
  Surface s;
  s.create(32, 24);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 32; ++x) {
      const bool plate = x >= 2 && x < 30 && y >= 2 && y < 22 && !((x < 4 || x >= 28) && (y < 4 || y >= 20));
      const int row = up ? y - 6 : 17 - y;  // 0 at the triangle's point, 11 at its base
      const bool arrow = row >= 0 && row < 12 && std::abs(2 * x - 31) <= 2 * row + 1;
      if (plate) put(s, x, y, arrow ? (lit ? 0xfff0b0 : 0xb0a070) : (lit ? 0x5a4a30 : 0x30283a));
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
  std::string why;
  std::optional<Lettering> letters = Lettering::open(&why);
  if (!letters) {
    std::fprintf(stderr, "make_pictures: %s (install the package %s): %s\n", kFontFile, kFontPackage, why.c_str());
    return 1;
  }
  const std::pair<const char*, Surface> pictures[] = {
      {"title.bmp", title(*letters)}, {"dusk.bmp", dusk()},   {"tower.bmp", tower()},
      {"night.bmp", nightEnding()},   {"dawn.bmp", dawnEnding()},
      {"figure.bmp", figure()}, {"rain.bmp", rain()},           {"frame.bmp", frame()},
      {"cursor0.bmp", cursor(false)}, {"cursor1.bmp", cursor(true)},
      {"lb_upon.bmp", pageButton(true, true)},  {"lb_upoff.bmp", pageButton(true, false)},
      {"lb_downon.bmp", pageButton(false, true)}, {"lb_downoff.bmp", pageButton(false, false)},
  };
  for (const auto& [name, picture] : pictures) {
    if (!zorv::engine::saveBmp(picture, dir + "/" + name, &why)) {
      std::fprintf(stderr, "make_pictures: %s: %s\n", name, why.c_str());
      return 1;
    }
  }
  return 0;
}
