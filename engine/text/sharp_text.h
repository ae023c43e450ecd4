// The engine's text at output resolution: while the screen has sharp twins (sharp_screen.h), each
// character drawn into the 640x480 picture is drawn again into the twin from the font at the factor,
// at the same place scaled, with its shadow as far right as the factor (one layout pixel), and the
// page's text layers have twins of their own, so that a recomposition draws the text sharp again.
#pragma once

#include <cstdint>

#include "engine/graphics/surface.h"
#include "engine/text/glyph_cache.h"
#include "engine/text/text_state.h"

namespace zorv::engine {

struct Engine;

// The text layers' twins made (empty) or dropped to follow the screen's factor; true when they
// changed, which leaves them empty.
bool followSharpLayers(Engine& e);
// Empties the twins of the text layers.
void emptySharpLayers(Engine& e);

// The cell `oneX` (the layout's glyph of these bytes at fontW x fontH) at layout pixel (x, y), drawn
// into the twin of frontSurface (and with `recordLayers` into the layers' twins) from the font at the
// factor; where the font cannot give that size, `oneX` enlarged. Nothing without twins.
void blendSharpCell(Engine& e, const FilteredGlyph& oneX, uint8_t first, uint8_t second, int fontW, int fontH, bool bold,
                    int x, int y, Rgb colour, bool shadow, bool recordLayers);

// A cell drawn into the text layers, kept for drawing the layers' twins again.
void notePageCell(Engine& e, const TextState::PageCell& cell);

// After the twins were made anew at another factor: the message window's text on the screen drawn
// again from the font at it, where the screen shows the window's composition (a cursor or a menu
// over it stays as it is, enlarged).
void sharpenShownText(Engine& e);

// composeText's blend of the page's layers over `area` (clipped already), into the twin of
// composeSurface from the layers' twins.
void composeSharpText(Engine& e, const InclusiveRect& area, bool shadow);

}  // namespace zorv::engine
