// The message window: showing, hiding and clearing it, its background, the text layers blended back
// at every recomposition, and the message drawer that writes text into it character by character.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/graphics/surface.h"

namespace zorv::engine {

struct Engine;

// Start-up: the window's start values and the default speed table; the text layers are made.
void startTextWindow(Engine& e);
void createTextLayers(Engine& e);
// The reset of the game block: start values again (the link colour and clickstr kept), an empty
// history, no links, empty text layers.
void resetTextWindow(Engine& e);

// cursorCol = 0, a line feed in the history, the next row; past the last row the page overflows (a
// script error).
void newLine(Engine& e);
// The text layers emptied and the cursor at the top; a shown window is drawn again empty at once.
void clearWindow(Engine& e);
// Forgets the links drawn so far (after `tbtnwait` has taken one).
void clearLinks(Engine& e);
// Shows what skip mode left unshown in the window's area (see SkippedText): in skip mode once a frame
// at most, unless `now`.
void showSkippedText(Engine& e, bool now);
// Takes the window off the screen with the window effect, when it is shown and may be erased. The text
// layers remain, so showing it again shows the text drawn before.
void hideWindow(Engine& e);
// Puts the window on the screen with the window effect (the text layers drawn into it).
void showWindow(Engine& e);
// Shows a region of composeSurface with the window effect of `windoweffect`.
void runWindowEffect(Engine& e, const InclusiveRect& region);
// The window's colour multiplied into (or its image drawn over) an area of `surface`, clipped to the
// screen.
void paintWindowBackground(Engine& e, Surface& surface, InclusiveRect area);
// The last step of a recomposition: the window and its text over the region of composeSurface.
void composeText(Engine& e, const InclusiveRect& region);
// One row of text over a picture: coverage `alpha` and the colour already multiplied by it (`layer`,
// three bytes a pixel) blended into `d` for the pixels [from, end) of a row `width` pixels wide; a
// shadow darkens the pixel `shadowStep` to the right of each (0: no shadow).
void blendTextRow(const uint8_t* alpha, const uint8_t* layer, uint8_t* d, int from, int end, int width, int shadowStep);

// Draws one expanded text line. Returns when the line is done, or early after a reset or a load.
void drawMessage(Engine& e, std::string_view line);

// The window rectangle (inclusive), grown right and down by `grow` pixels and clipped to the screen.
InclusiveRect windowArea(const Engine& e, int grow);

// The message history's feed.
void lookbackChar(Engine& e, uint8_t first, uint8_t second);
void lookbackLineFeed(Engine& e);
void lookbackPageEnd(Engine& e);
void lookbackClear(Engine& e);

}  // namespace zorv::engine
