// What the message drawer and the choice items share: the blend of one glyph into the front picture
// (and, for page text, into the text layers that keep it across recompositions), and the look-ahead
// that keeps forbidden pairs on one line.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/text/glyph_cache.h"
#include "engine/text/text_state.h"

namespace zorv::engine {

struct Engine;

struct Char2 {
  uint8_t first, second;
};

// Blends `g` at (x, y) into frontSurface in `colour`, the shadow darkening each covered pixel's right
// neighbour. The caller has checked that the cell and one pixel to its right lie on the screen. With
// `recordLayers` the cell's coverage and colour also go into the text layers (page text; a menu drawn
// over the page must leave them as they are).
void blendGlyph(Engine& e, const FilteredGlyph& g, int x, int y, Rgb colour, bool shadow, bool recordLayers);

// The cell of (first, second) in the face selected, at fontW x fontH and the weight, blended as
// blendGlyph does; while the screen is kept sharp, drawn from the font at the window's scale into its
// twin too (sharp_text.h). False when there is no glyph to draw (no face, a cell size not drawable).
bool drawGlyphCell(Engine& e, uint8_t first, uint8_t second, int32_t fontW, int32_t fontH, bool bold, int x, int y,
                   Rgb colour, bool shadow, bool recordLayers);

// The two-byte characters of `rest` (single bytes skipped), at most 128 steps; `waitFollows` (when
// given) tells whether a `@` or `\` comes before the first of them.
void lookAhead(std::string_view rest, std::vector<Char2>& out, bool* waitFollows);

// How many cells after the current one must stay with it on its line: runs of characters that may
// not end a line, or whose successor may not start one.
size_t keptTogether(const std::vector<Char2>& ahead);

// The same characters as lookAhead() collects, taken only as far as they are asked for: the line
// layout asks for two or three per cell, where the whole list would be up to 128.
class LazyLookAhead {
 public:
  explicit LazyLookAhead(std::string_view rest) : rest_(rest) {}
  // The k-th two-byte character of the list, or nullptr when the list is shorter.
  const Char2* at(size_t k);
  // Whether a `@` or `\` comes before the first character.
  bool waitFollows();
  // keptTogether() of the whole list.
  size_t keptTogether();

 private:
  bool step();  // one more step of the walk; false once it has ended

  static constexpr size_t kMost = 128;  // one character a step at most

  std::string_view rest_;
  size_t pos_ = 0, steps_ = 0, count_ = 0;
  bool ended_ = false, waitFollows_ = false;
  std::array<Char2, kMost> got_;  // on the stack: the layout makes one per cell
};

}  // namespace zorv::engine
