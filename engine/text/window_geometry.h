// What the window commands do to the message window's geometry and text cursor, as pure functions of
// their operands. The handlers apply them to the engine's window; a reader of the scenario that lays
// its text out without running it applies the same through the rows' steps (text_commands.h).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/text/text_state.h"

namespace zorv::engine {

// The next text starts at the window's first cell.
void homeCursor(TextWindow& w);

// `setwindow`'s first eight numbers: the first cell's pixel, the columns and lines, the font's size
// and the spacing between cells.
void placeWindow(TextWindow& w, const std::array<int32_t, 8>& layout);

// The window's rectangle: its corners (a window colour), or a window picture's top left and the size
// of its first cell; a picture whose size is not known lets the window reach the screen's corner.
void windowRectangle(TextWindow& w, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void windowPictureRectangle(TextWindow& w, int32_t x1, int32_t y1, std::optional<std::pair<int32_t, int32_t>> cell);

// `locate`: the text cursor's cell.
void locateCursor(TextWindow& w, int32_t column, int32_t row);
// `clickstr`: the characters after which the text waits for a click, and the lines that make a page.
void setClickStr(TextWindow& w, std::string_view chars, int32_t lines);

}  // namespace zorv::engine
