/*
 * Stores command operands in a TextWindow as given; the sums made here need operands small enough
 * for 32 bits.
 */
#include "engine/text/window_geometry.h"

#include "engine/graphics/graphics_state.h"

namespace zorv::engine {

void homeCursor(TextWindow& w) { w.cursorCol = w.cursorRow = 0; }

void placeWindow(TextWindow& w, const std::array<int32_t, 8>& layout) {
  w.originX = layout[0];
  w.originY = layout[1];
  w.columns = layout[2];
  w.lines = layout[3];
  w.fontW = layout[4];
  w.fontH = layout[5];
  // The pitch runs from cell to cell: font width 24 with spacing 2 gives 26; negative spacing
  // overlaps cells.
  w.pitchX = w.fontW + layout[6];
  w.pitchY = w.fontH + layout[7];
}

void windowRectangle(TextWindow& w, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  w.x1 = x1;
  w.y1 = y1;
  w.x2 = x2;
  w.y2 = y2;
}

void windowPictureRectangle(TextWindow& w, int32_t x1, int32_t y1, std::optional<std::pair<int32_t, int32_t>> cell) {
  w.x1 = x1;
  w.y1 = y1;
  // Corners are inclusive, hence the minus one: x1 10 and width 100 give x2 109.
  w.x2 = cell ? x1 + cell->first - 1 : kScreenWidth - 1;
  w.y2 = cell ? y1 + cell->second - 1 : kScreenHeight - 1;
}

void locateCursor(TextWindow& w, int32_t column, int32_t row) {
  w.cursorCol = column;
  w.cursorRow = row;
}

void setClickStr(TextWindow& w, std::string_view chars, int32_t lines) {
  w.clickStr = chars;
  w.clickStrLines = lines;
}

}  // namespace zorv::engine
