/*
 * Builds pictures for the graphics tests and reads or compares their pixels. Colours go in and out
 * as 0xRRGGBB with rows counted from the top, while the bytes in memory run blue, green, red. The
 * random builders draw from the caller's generator, so the same seed and order of calls repeat the
 * same pictures.
 */
#include "tests/graphics/pictures.h"

#include <cstdio>

namespace zorv::testing {

uint32_t pixelAt(const Surface& s, int x, int y) {
  const uint8_t* row = s.rowFromTop(y);
  // Palette entries take four bytes and 24-bit pixels three; other depths would be misread.
  const uint8_t* p = s.bitCount() == 8 ? s.colours.data() + row[x] * 4 : row + x * 3;
  return p[0] | (p[1] << 8) | (static_cast<uint32_t>(p[2]) << 16);
}

void setPixel(Surface& s, int x, int y, uint32_t rgb) {
  uint8_t* p = s.rowFromTop(y) + x * 3;
  p[0] = static_cast<uint8_t>(rgb);
  p[1] = static_cast<uint8_t>(rgb >> 8);
  p[2] = static_cast<uint8_t>(rgb >> 16);
}

Surface randomPicture(std::mt19937& rng, int w, int h, int colours) {
  Surface s;
  s.create(w, h);
  std::uniform_int_distribution<uint32_t> any(0, 0xFFFFFF);
  std::vector<uint32_t> set(colours);
  for (uint32_t& c : set) c = any(rng);
  // Keeps the range valid when colours is 0, although pick is not used then.
  std::uniform_int_distribution<int> pick(0, colours > 0 ? colours - 1 : 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) setPixel(s, x, y, colours ? set[pick(rng)] : any(rng));
  return s;
}

Surface randomPalettePicture(std::mt19937& rng, int w, int h, int indices) {
  Surface s;
  s.create(w, h, 8);
  std::uniform_int_distribution<int> byte(0, 255), index(0, indices - 1);
  for (size_t i = 0; i < s.colours.size(); ++i) s.colours[i] = (i % 4 == 3) ? 0 : static_cast<uint8_t>(byte(rng));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s.rowFromTop(y)[x] = static_cast<uint8_t>(index(rng));
  return s;
}

Surface solidPicture(int w, int h, uint32_t rgb) {
  Surface s;
  s.create(w, h);
  // fill() takes red in the low byte, so 0xFF8000 is passed as 0x0080FF.
  s.fill(0, 0, w, h, ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
  return s;
}

std::string firstDifference(const Surface& a, const Surface& b) {
  if (a.width != b.width || a.height != b.height) return "sizes differ";
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (pixelAt(a, x, y) != pixelAt(b, x, y)) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "(%d,%d): %06x vs %06x", x, y, pixelAt(a, x, y), pixelAt(b, x, y));
        return buf;
      }
  return "";
}

}  // namespace zorv::testing
