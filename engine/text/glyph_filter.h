// From a glyph rendered white on black at three times its cell size to the cell's coverage values.
#pragma once

#include <cstdint>

#include "platform/glyphs/glyph_service.h"

namespace zorv::engine {

// Bold text is drawn twice, the second time one canvas pixel to the right, white over the first
// drawing: each pixel becomes d + mul(s, 255 - d), where s is its left neighbour before this strike.
void strikeShifted(platform::GlyphCanvas& canvas);

// Reduces the canvas's top-left (3 cellW) x (3 cellH) to cellW x cellH coverage values, written row
// by row `outStride` bytes apart: each output pixel is its 3x3 block under the 1-2-1 binomial filter,
// (corners + 2 edge centres + 4 middle) / 16, truncated. The canvas must be at least that large.
void reduceGlyph(const platform::GlyphCanvas& canvas, int cellW, int cellH, uint8_t* out, int outStride);

}  // namespace zorv::engine
