// Where the text of one display line goes in the message window: the in-text controls, the pen's walk
// cell by cell, the line breaks (the full line, the pairs that must stay together, the clickstr waits)
// and the window's refusals (a cell outside the window, a page that runs over its last line). The
// message drawer draws and waits through a LineSink; a tool that predicts where a scenario's text
// overflows walks the same code with a sink that draws nothing and never waits.
#pragma once

#include <cstdint>
#include <string_view>

namespace zorv::engine {

struct Engine;
struct TextWindow;

class LineSink {
 public:
  virtual ~LineSink() = default;
  // One character cell of two bytes with its top-left pixel; the pen has not moved on yet.
  virtual void cell(uint8_t first, uint8_t second, int32_t x, int32_t y) = 0;
  // A click wait at the pen (`@`, or a clickstr character on an early row). False when the line must
  // end here (a reset or a load happened inside the wait).
  virtual bool clickWait(int32_t x, int32_t y) = 0;
  // A page wait at the pen, after which the window must be empty with the cursor at its first cell.
  // False when the line must end here.
  virtual bool pageWait(int32_t x, int32_t y) = 0;
  // `!d` (a click ends it) and `!w` waits.
  virtual void timedWait(int32_t ms, bool clickEnds) = 0;
  // `<n`: a link starts at the pen; `>`: the open link ends at pen x.
  virtual void linkStart(int32_t number, int32_t x, int32_t y) = 0;
  virtual void linkEnd(int32_t x) = 0;
};

// Clamps the window's corners to the screen; false when nothing of it is left, and the line is then
// not shown at all.
bool clampWindowArea(TextWindow& w);

// Lays out `line` in e.text.window from its cursor on, changing the window's cursor, speed and text
// colour as the drawer does. The refusals end the program through the error box.
void layoutLine(Engine& e, std::string_view line, LineSink& sink);

}  // namespace zorv::engine
