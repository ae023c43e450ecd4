// Cell fonts and the text state. The player has no system fonts: text and numbers are cells, one
// per character code 32 to 127. One text state (font, pen position, scale, flags, priority) is
// shared by the text instructions and the text programs that objects carry, so whatever one leaves
// the other starts from.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "player/graphics/display_list.h"

namespace zorv::player {

struct CellFont {
  std::array<int32_t, 128> glyphs{};  // cell per character; 0 draws nothing
  float halfAdvance = 32;
  float lineHeight = 32;
  float fontScaleX = 1, fontScaleY = 1;
};
constexpr int kFonts = 16;

struct TextState {
  int32_t font = 0;
  std::array<int32_t, 128> glyphs{};  // copied from the font when it is selected
  float halfAdvance = 32, lineHeight = 32;
  float fontScaleX = 1, fontScaleY = 1;
  float textScaleX = 1, textScaleY = 1;
  float textX = 0, textY = 0;
  uint32_t textFlags = 0;
  int32_t textPriority = 1;
};

class TextDrawer {
 public:
  explicit TextDrawer(DisplayList& list) : list_(list) { startup(); }

  // Fonts to their initial values and the text state reset (program start).
  void startup();
  // The text state only (restart): fonts defined earlier stay.
  void resetState();

  void defineFont(int32_t n, float width, float height, float sx, float sy, const int32_t (&cells)[96]);
  void selectFont(int32_t n);
  void setTextScale(float a, float b);
  void setTextPos(float x, float y) { s_.textX = x, s_.textY = y; }
  void setTextFlags(uint32_t f) { s_.textFlags = f; }
  void setTextPriority(int32_t p) { s_.textPriority = p; }

  void drawGlyph(uint8_t c);
  void drawString(std::string_view s);
  // Digits of n, at most d (up to 10). Printing starts at the first digit that is not 0 (the last
  // at the latest), or at once with `zeros`; a digit before that draws nothing and, with `blanks`,
  // leaves a character's width. The first digit is n / 10^(d-1) and is not limited to 9.
  void drawDigits(int64_t n, int32_t d, bool zeros, bool blanks);
  void drawPlain(int64_t n, int32_t d) { drawDigits(n, d, false, false); }
  void drawPadded(int64_t n, int32_t d) { drawDigits(n, d, true, true); }
  // Sign ("-" or "+"), then the plain digits of |n|.
  void drawSigned(int64_t n, int32_t d);
  // Sign, integer part, ".", then five digits of the fraction. The sign is that of v, so values
  // between -1 and 0 show "-0."; the fraction's digits are those of its magnitude.
  void drawFixed(float v);

  TextState& state() { return s_; }
  const CellFont& font(int n) const { return fonts_[n]; }

 private:
  void advance() { s_.textX += s_.halfAdvance * s_.textScaleX; }
  void drawChar(uint8_t c) {
    advance();
    drawGlyph(c);
    advance();
  }

  DisplayList& list_;
  std::array<CellFont, kFonts> fonts_;
  TextState s_;
};

}  // namespace zorv::player
