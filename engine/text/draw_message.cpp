// The message drawer: one expanded text line, character by character, laid out by the line layout
// (line_layout.h), with the character delay, the click and page waits and the links' table.
#include <algorithm>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/error_box.h"
#include "engine/core/message_pump.h"
#include "engine/core/self_voicing.h"
#include "engine/graphics/effects.h"
#include "engine/script/reader.h"
#include "engine/script/statement_loop.h"
#include "engine/text/line_cells.h"
#include "engine/text/line_layout.h"
#include "engine/text/text_glyphs.h"
#include "engine/text/text_texts.h"
#include "engine/text/text_window.h"
#include "engine/text/waits.h"

namespace zorv::engine {

namespace {

// Draws and waits where the layout says: the glyph of each cell with the character delay, the click
// and page waits with their cursors, the links' table.
class Drawer : public LineSink {
 public:
  explicit Drawer(Engine& e) : e_(e), w_(e.text.window.edit()) {}

  void cell(uint8_t first, uint8_t second, int32_t x, int32_t y) override;
  bool clickWait(int32_t x, int32_t y) override;
  bool pageWait(int32_t x, int32_t y) override;
  void timedWait(int32_t ms, bool clickEnds) override { engine::timedWait(e_, ms, clickEnds); }
  void linkStart(int32_t number, int32_t x, int32_t y) override {
    TextState& t = e_.text;
    if (t.linkCount < kLinkSlots)
      t.links[static_cast<size_t>(t.linkCount)] = LinkRegion{number, x, y, x, e_.script.position, {}};
  }
  void linkEnd(int32_t x) override {
    TextState& t = e_.text;
    if (t.linkCount < kLinkSlots) t.links[static_cast<size_t>(t.linkCount++)].endX = x;
  }

 private:
  void characterDelay(uint32_t t0);
  // The character joins the text said at the next wait, and a link's own text (kept while voicing is
  // off too, so that switching it on at a wait says what the wait shows); skipping says nothing.
  void sayLater(uint8_t first, uint8_t second) {
    if (e_.reader.skipMode) return;
    const char bytes[2] = {static_cast<char>(first), static_cast<char>(second)};
    e_.reader.unsaid.append(bytes, 2);
    TextState& t = e_.text;
    if (t.linkOpen && t.linkCount < kLinkSlots) t.links[static_cast<size_t>(t.linkCount)].text.append(bytes, 2);
  }
  bool waitGaveWay();

  Engine& e_;
  TextWindow& w_;
};

bool Drawer::waitGaveWay() { return waitGivesWay(e_); }

bool Drawer::clickWait(int32_t x, int32_t y) {
  if (e_.reader.pageAtATime) return true;
  e_.text.instant = false;
  selectCursor(e_, 0, x, y);
  engine::clickWait(e_);
  selectGlyphFont(e_);  // the menu may have chosen another face during the wait
  return !waitGaveWay();
}

bool Drawer::pageWait(int32_t x, int32_t y) {
  e_.text.instant = false;
  selectCursor(e_, 1, x, y);
  engine::clickWait(e_);
  selectGlyphFont(e_);
  if (waitGaveWay()) return false;
  lookbackPageEnd(e_);
  clearWindow(e_);
  return true;
}

void Drawer::characterDelay(uint32_t t0) {
  TextState& t = e_.text;
  const ReaderState& h = e_.reader;
  const int32_t speed = w_.speed == -1 ? t.defaultSpeeds[static_cast<size_t>(std::clamp(h.textSpeed, 0, 2))] : w_.speed;
  const uint32_t end = t0 + static_cast<uint32_t>(std::max(speed, 0));
  auto& clock = e_.platform.clock();
  while (static_cast<int32_t>(clock.now() - end) <= 0) {
    if (t.instant || h.skipMode) return;
    platform::Message m;
    // The first moment past the delay is `end` + 1.
    if (pumpOneBefore(e_, end + 1, m) && e_.reader.lastMessage == platform::MsgKind::LButtonUp) {
      t.instant = true;
      return;
    }
    e_.hooks.animateTick.call(e_);
  }
}

void Drawer::cell(uint8_t first, uint8_t second, int32_t x, int32_t y) {
  TextState& t = e_.text;
  lookbackChar(e_, first, second);
  sayLater(first, second);
  const uint32_t t0 = e_.platform.clock().now();
  SkippedText& skipped = t.skipped;
  if (!e_.reader.skipMode) showSkippedText(e_, true);
  const Rgb colour = t.linkOpen ? w_.linkColour : w_.textColour;
  if (drawGlyphCell(e_, first, second, w_.fontW, w_.fontH, w_.bold != 0, x, y, colour, w_.shadow != 0, true)) {
    if (!e_.reader.skipMode) {
      presentRegion(e_, e_.graphics.frontSurface, {x, y, x + w_.fontW, y + w_.fontH - 1});
    } else {
      // Shown with the window's area once a frame; over a clear not shown yet, drawn again then.
      skipped.unshown = true;
      if (skipped.cleared) skipped.cells.push_back({first, second, x, y, colour, w_.shadow != 0});
    }
  }
  characterDelay(t0);
}

}  // namespace

void drawMessage(Engine& e, std::string_view line) {
  if (!clampWindowArea(e.text.window.edit())) return;
  if (!e.text.window->shown) showWindow(e);
  selectGlyphFont(e);
  e.text.instant = false;
  Drawer drawer(e);
  layoutLine(e, line, drawer);
}

}  // namespace zorv::engine
