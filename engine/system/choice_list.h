// The choice list and the item drawer: how the reader picks one of several lines, in the message
// window (text mode: the script's choices) or centred over a tinted screen (menu mode: the system
// menu, while ChoiceState::menuMode is set).
//
// The mouse highlights the item under the pointer and a click, space or Enter takes it. The keyboard
// does the same: Down highlights the next item (the first when none is), Up the previous one (the
// last when none is), both wrapping round at the ends, with the move sound; a later mouse move takes
// the highlight back to the item under the pointer.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zorv::engine {

struct Engine;

// Shows the items and waits for a choice; the 0-based index taken, or -1 (a right click in menu
// mode; a reset or a load from the system menu in text mode). Text mode starts the items at
// (col, row) of the message window, each item on the rows after the previous one.
int32_t chooseItem(Engine& e, std::span<const std::string> items, int32_t col, int32_t row);

// Draws one item in `colour` (0xRRGGBB). col and row are cells of the message window when >= 0, or
// negated screen pixels when < 0; both are advanced past the item (cell positions onto the start of
// the next line). Returns the width in cells. Text mode breaks long items inside the window, keeping
// forbidden pairs together, and draws no cell that would reach outside it.
int32_t drawItem(Engine& e, std::string_view text, int32_t& col, int32_t& row, uint32_t colour);

// The tinted backdrop of a menu screen: the screen recomposed without the message window, the tint
// multiplied into all of it, shown at once.
void drawMenuBackdrop(Engine& e);

}  // namespace zorv::engine
