/*
 * Draws text and numbers by filing one cell per character in the display list. Fonts live in a
 * table, but drawing reads only the copy that selectFont puts in the text state, so a font
 * redefined while selected shows its new cells once it is selected again. Numbers are cut into
 * digits that take the same path as string characters, the pen moving half an advance before and
 * half after each glyph.
 */
#include "player/graphics/cell_font.h"

#include <cmath>

#include "player/graphics/pixel_math.h"

namespace zorv::player {

void TextDrawer::startup() {
  fonts_.fill(CellFont{});
  resetState();
}

void TextDrawer::resetState() {
  s_ = TextState{};
  selectFont(0);
}

void TextDrawer::defineFont(int32_t n, float width, float height, float sx, float sy, const int32_t (&cells)[96]) {
  CellFont& f = fonts_[static_cast<uint32_t>(n) % kFonts];
  f.halfAdvance = width * 0.5f;
  f.lineHeight = height;
  f.fontScaleX = sx, f.fontScaleY = sy;
  for (int i = 0; i < 96; ++i) f.glyphs[32 + i] = cells[i];
}

void TextDrawer::selectFont(int32_t n) {
  s_.font = static_cast<int32_t>(static_cast<uint32_t>(n) % kFonts);
  const CellFont& f = fonts_[s_.font];
  s_.glyphs = f.glyphs;
  s_.halfAdvance = f.halfAdvance;
  s_.lineHeight = f.lineHeight;
  s_.fontScaleX = f.fontScaleX, s_.fontScaleY = f.fontScaleY;
}

// selectFont leaves the text scale alone, so a new font's own scale counts only from the next call
// of this method.
void TextDrawer::setTextScale(float a, float b) {
  s_.textScaleX = a * s_.fontScaleX;
  s_.textScaleY = b * s_.fontScaleY;
}

void TextDrawer::drawGlyph(uint8_t c) {
  int32_t cell = s_.glyphs[c & 127];
  if (cell == 0) return;
  CellDraw d;
  d.x = s_.textX, d.y = s_.textY, d.sx = s_.textScaleX, d.sy = s_.textScaleY;
  d.cell = static_cast<uint32_t>(cell);
  d.flags = s_.textFlags;
  d.priority = s_.textPriority;
  list_.drawCell(d);
}

void TextDrawer::drawString(std::string_view s) {
  for (char c : s) drawChar(static_cast<uint8_t>(c));
}

void TextDrawer::drawDigits(int64_t n, int32_t d, bool zeros, bool blanks) {
  if (d > 10) d = 10;
  int64_t power = 1;
  for (int k = 1; k < d; ++k) power *= 10;
  bool printing = zeros;
  // For n = 120 and d = 5 the quotients are 0, 0, 1, 2, 0: the first two are passed over, then 120
  // is printed.
  for (int k = d; k >= 1; --k, power /= 10) {
    int64_t q = n / power;
    n -= q * power;
    if (q != 0 || k == 1) printing = true;
    if (printing) {
      drawChar(static_cast<uint8_t>('0' + q));
    } else if (blanks) {
      advance();
      advance();
    }
  }
}

void TextDrawer::drawSigned(int64_t n, int32_t d) {
  drawChar(n < 0 ? '-' : '+');
  drawPlain(n < 0 ? -n : n, d);
}

void TextDrawer::drawFixed(float v) {
  int32_t i = truncSafe(v);
  float fraction = v - static_cast<float>(i);
  int32_t f = truncSafe(fraction * 100000.0f);
  if (!(fraction > -1.0f && fraction < 1.0f)) f = 0;  // NaN and values beyond int32
  // Taken from v because i has lost the sign: -0.5 gives i = 0 and f = -50000.
  bool negative = v < 0;
  drawChar(negative ? '-' : '+');
  drawPlain(std::abs(static_cast<int64_t>(i)), 10);
  drawChar('.');
  drawPadded(std::abs(static_cast<int64_t>(f)), 5);
}

}  // namespace zorv::player
