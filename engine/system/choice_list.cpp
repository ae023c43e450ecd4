#include "engine/system/choice_list.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "common/sjis.h"
#include "engine/core/engine.h"
#include "engine/core/message_pump.h"
#include "engine/core/self_voicing.h"
#include "engine/graphics/effects.h"
#include "engine/graphics/layers.h"
#include "engine/graphics/sharp_screen.h"
#include "engine/graphics/mul_table.h"
#include "engine/media/sound_player.h"
#include "engine/text/line_cells.h"
#include "engine/text/text_glyphs.h"

namespace zorv::engine {

using platform::kindBit;
using platform::Message;
using platform::MsgKind;

namespace {

constexpr platform::KindSet kStaleInput = kindBit(MsgKind::LButtonUp) | kindBit(MsgKind::Char);

void playChoiceSound(Engine& e, const std::string& name) {
  if (!name.empty()) playWave(e, name, false);
}

Rgb rgbOf(uint32_t c) {
  return {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)};
}

// The geometry drawItem takes in the current mode. A cell is drawn only when it and the pixel right
// of it lie inside the limits (exclusive right and bottom edges for the cell's far side).
struct ItemGeometry {
  int32_t originX, originY, pitchX, pitchY, fontW, fontH;
  bool bold, shadow, menu;
  int32_t left, top, limitX, limitY;
};

ItemGeometry geometryOf(const Engine& e) {
  const TextWindow& w = *e.text.window;
  const ChoiceState& c = e.system.choices;
  if (c.menuMode) {
    const MenuLook& m = c.menu;
    return {0, 0, m.pitchX, m.pitchY, m.fontW, m.fontH, m.bold != 0, m.shadow != 0, true, 0, 0, kScreenWidth, kScreenHeight};
  }
  const int32_t x1 = std::clamp(w.x1, 0, kScreenWidth - 1), x2 = std::clamp(w.x2, 0, kScreenWidth - 1);
  const int32_t y1 = std::clamp(w.y1, 0, kScreenHeight - 1), y2 = std::clamp(w.y2, 0, kScreenHeight - 1);
  return {w.originX, w.originY, w.pitchX, w.pitchY, w.fontW, w.fontH, w.bold != 0, w.shadow != 0, false,
          x1, y1, x1 > x2 ? -1 : x2, y1 > y2 ? -1 : y2};
}

void drawCell(Engine& e, const ItemGeometry& g, int x, int y, uint8_t first, uint8_t second, Rgb colour) {
  if (x < g.left || y < g.top || x + g.fontW >= g.limitX || y + g.fontH >= g.limitY || g.fontW <= 0 || g.fontH <= 0)
    return;
  const InclusiveRect cell{x, y, x + g.fontW, y + g.fontH - 1};
  Surface& front = e.graphics.frontSurface;
  // A text-mode item is drawn over its cell recomposed with the text layers as they stand: they
  // still hold the item in the colour it was drawn in last, so its edges blend over that glyph, and
  // the new colour replaces it in the layers for the next redraw.
  if (!g.menu) compose(e, cell);
  front.copyFrom(x, y, g.fontW + 1, g.fontH, e.graphics.composeSurface, x, y);
  copyTwin(e, front, x, y, g.fontW + 1, g.fontH, e.graphics.composeSurface, x, y);
  drawGlyphCell(e, first, second, g.fontW, g.fontH, g.bold, x, y, colour, g.shadow, !g.menu);
  presentRegion(e, front, cell);
}

void tint(Surface& s, uint32_t colour) {
  // The table rows are picked once per call, leaving one lookup per byte in the loop. Pixels are
  // stored as blue, green, red, hence b for p[0] and r for p[2].
  const auto& r = mulTable[(colour >> 16) & 0xFF];
  const auto& gr = mulTable[(colour >> 8) & 0xFF];
  const auto& b = mulTable[colour & 0xFF];
  for (int y = 0; y < s.height; ++y) {
    uint8_t* p = s.rowFromTop(y);
    for (int x = 0; x < s.width; ++x, p += 3) {
      p[0] = b[p[0]];
      p[1] = gr[p[1]];
      p[2] = r[p[2]];
    }
  }
}

// Where each item lies and how it is hit, for one call of chooseItem.
class Choice {
 public:
  Choice(Engine& e, std::span<const std::string> items, int32_t col, int32_t row)
      : e_(e), c_(e.system.choices), items_(items), col_(col), row_(row), menu_(c_.menuMode) {}

  int32_t run();

 private:
  void layOut();
  void drawAt(int32_t i, uint32_t colour);
  int32_t hitAt(int32_t x, int32_t y) const;
  void highlight(int32_t i);
  void sayItems();
  int32_t count() const { return static_cast<int32_t>(items_.size()); }
  uint32_t on() const { return menu_ ? c_.menuOn : c_.selectOn; }
  uint32_t off() const { return menu_ ? c_.menuOff : c_.selectOff; }

  Engine& e_;
  ChoiceState& c_;
  std::span<const std::string> items_;
  int32_t col_, row_;
  // Fixed at construction, while drawItem reads menuMode anew: the two have to agree whenever an
  // item is drawn.
  bool menu_;
  std::vector<int32_t> starts_;  // text mode: the row each item starts at, then the row after the last
  int32_t width_ = 0;            // text mode: the widest item in cells
  int32_t left_ = 0, right_ = 0, firstTop_ = 0;  // menu mode
  int32_t highlighted_ = -1;
};

void Choice::layOut() {
  size_t maxBytes = 0;
  for (const std::string& s : items_) maxBytes = std::max(maxBytes, s.size());
  if (menu_) {
    // Two bytes make one cell, so half the width is pitchX * bytes / 4: with pitchX 24 and a
    // longest item of 8 bytes it is 48, and the items span 272 to 368.
    const int64_t half = static_cast<int64_t>(c_.menu.pitchX) * static_cast<int64_t>(maxBytes) / 4;
    left_ = static_cast<int32_t>(320 - half);
    right_ = static_cast<int32_t>(320 + half);
    // Three items with pitchY 30 start at 240 - 1 * 30 = 210 and lie at 210, 240 and 270.
    firstTop_ = 240 - (count() / 2) * c_.menu.pitchY;
    for (int32_t i = 0; i < count(); ++i) drawAt(i, off());
    return;
  }
  starts_.assign(items_.size() + 1, row_);
  int32_t row = row_;
  for (int32_t i = 0; i < count(); ++i) {
    starts_[static_cast<size_t>(i)] = row;
    // drawItem moves col, so each item begins again at col_, while row runs on and becomes the
    // start of the next item.
    int32_t col = col_;
    width_ = std::max(width_, drawItem(e_, items_[static_cast<size_t>(i)], col, row, off()));
  }
  starts_.back() = row;
}

void Choice::drawAt(int32_t i, uint32_t colour) {
  int32_t col, row;
  if (menu_) {
    // A negative value tells drawItem to take pixels: left_ 272 is passed as -272. Both are local
    // copies because drawItem changes them.
    col = -left_;
    row = -(firstTop_ + i * c_.menu.pitchY);
  } else {
    col = col_;
    row = starts_[static_cast<size_t>(i)];
  }
  drawItem(e_, items_[static_cast<size_t>(i)], col, row, colour);
}

int32_t Choice::hitAt(int32_t x, int32_t y) const {
  if (menu_) {
    if (x < left_ || x >= right_) return -1;
    for (int32_t i = 0; i < count(); ++i) {
      const int32_t top = firstTop_ + i * c_.menu.pitchY;
      if (y >= top && y < top + c_.menu.pitchY) return i;
    }
    return -1;
  }
  const TextWindow& w = *e_.text.window;
  const int64_t x0 = w.originX + static_cast<int64_t>(w.pitchX) * col_;
  if (x <= x0 || x > x0 + static_cast<int64_t>(w.pitchX) * width_) return -1;
  for (int32_t i = 0; i < count(); ++i) {
    const int64_t top = w.originY + static_cast<int64_t>(w.pitchY) * starts_[static_cast<size_t>(i)];
    const int64_t bottom = w.originY + static_cast<int64_t>(w.pitchY) * starts_[static_cast<size_t>(i) + 1];
    if (y >= top && y < bottom) return i;
  }
  return -1;
}

void Choice::highlight(int32_t i) {
  if (i == highlighted_) return;
  if (i == -1) {
    drawAt(highlighted_, off());
    highlighted_ = -1;
    return;
  }
  playChoiceSound(e_, menu_ ? c_.menuMove : c_.selectMove);
  sayFocus(e_, items_[static_cast<size_t>(i)]);
  if (highlighted_ != -1) drawAt(highlighted_, off());
  drawAt(i, on());
  highlighted_ = i;
}

// The whole list as one utterance as it opens, the items after pauses.
void Choice::sayItems() {
  if (!voicing(e_)) return;
  constexpr std::string_view kPause = "\x81""A";  // 、
  std::string all;
  for (const std::string& item : items_) all += (all.empty() ? "" : std::string(kPause)) + item;
  say(e_, all);
}

int32_t Choice::run() {
  ReaderState& h = e_.reader;
  TextWindow& w = e_.text.window.edit();
  playChoiceSound(e_, menu_ ? c_.menuOpen : c_.selectEnter);
  stopSkipping(h);
  if (menu_) {
    c_.backdropDrawn = false;
    drawMenuBackdrop(e_);
  } else {
    const bool wasShown = w.shown;
    w.composed = true;
    compose(e_, kWholeScreen);
    const EffectSlot slot = wasShown ? EffectSlot{1, 0, {}} : e_.graphics.screen->windowEffect;
    runEffect(e_, slot.kind, slot.duration, slot.mask, kWholeScreen);
    w.shown = true;
  }
  layOut();
  sayItems();

  auto& queue = e_.platform.queue();
  queue.removeAll(kStaleInput);
  h.clicked = h.rightClicked = false;
  queue.post({MsgKind::MouseMove, h.mouseX, h.mouseY});
  for (;;) {
    Message m;
    if (!pumpOneBefore(e_, e_.platform.clock().now() + kWaitSliceMs, m)) {
      if (!menu_) e_.hooks.animateTick.call(e_);
      continue;
    }
    if (m.kind == MsgKind::MouseMove) {
      highlight(hitAt(m.a, m.b));
    } else if (m.kind == MsgKind::KeyDown && (m.a == platform::key::Down || m.a == platform::key::Up)) {
      const int32_t n = count();
      if (m.a == platform::key::Down) highlight(highlighted_ == -1 ? 0 : (highlighted_ + 1) % n);
      else highlight(highlighted_ == -1 ? n - 1 : (highlighted_ + n - 1) % n);
    }
    if (h.clicked) {
      h.clicked = false;
      if (highlighted_ != -1) break;
    }
    if (h.rightClicked) {
      h.rightClicked = false;
      if (menu_) {
        playChoiceSound(e_, c_.menuCancel);
        highlight(-1);
        return -1;
      }
      // The item stays the highlighted one, drawn in the off colour: only a move onto another item
      // (or off every item) changes the highlight, and a click still takes it.
      if (highlighted_ != -1) drawAt(highlighted_, off());
      e_.hooks.systemMenu.call(e_, EngineHooks::kRightClick);
      if (e_.script.resetRequested || e_.script.loadPerformed) return -1;
    }
    if (!menu_ && servedReaderLoad(e_)) return -1;
    // A choice is a page of its own: a reload goes back to its top, but never from inside a menu.
    if (h.reloadAsked && !menu_) {
      e_.hooks.reloadScenario.call(e_);
      if (e_.script.loadPerformed) return -1;
    }
  }
  stopSaying(e_);
  playChoiceSound(e_, menu_ ? c_.menuDecide : c_.selectDecide);
  const int32_t chosen = highlighted_;
  highlight(-1);
  return chosen;
}

}  // namespace

void drawMenuBackdrop(Engine& e) {
  TextWindow& w = e.text.window.edit();
  const bool composed = w.composed;
  w.composed = false;
  compose(e, kWholeScreen);
  w.composed = composed;
  tint(e.graphics.composeSurface, e.system.choices.menu.tint);
  enlargeTwin(e, e.graphics.composeSurface, kWholeScreen);  // composed without the text: nothing sharp to keep
  runEffect(e, 1, 0, "", kWholeScreen);
  e.system.choices.backdropDrawn = true;
}

int32_t drawItem(Engine& e, std::string_view text, int32_t& col, int32_t& row, uint32_t colour) {
  const ItemGeometry g = geometryOf(e);
  if (g.limitX < 0 || g.limitY < 0) return 0;
  if (g.menu && !e.system.choices.backdropDrawn) drawMenuBackdrop(e);
  const int32_t columns = e.text.window->columns;
  int64_t x = col >= 0 ? g.originX + static_cast<int64_t>(g.pitchX) * col : -static_cast<int64_t>(col);
  int64_t y = row >= 0 ? g.originY + static_cast<int64_t>(g.pitchY) * row : -static_cast<int64_t>(row);
  selectGlyphFont(e);
  const Rgb rgb = rgbOf(colour);
  std::vector<Char2> ahead;
  int32_t width = 0;
  for (size_t i = 0; i < text.size();) {
    const uint8_t first = static_cast<uint8_t>(text[i]);
    if (!isLeadByte(first)) {
      ++i;  // blanks and single bytes take no cell
      continue;
    }
    if (i + 1 >= text.size()) break;
    const uint8_t second = static_cast<uint8_t>(text[i + 1]);
    i += 2;
    if (x >= 0 && y >= 0 && x < kScreenWidth && y < kScreenHeight)
      drawCell(e, g, static_cast<int>(x), static_cast<int>(y), first, second, rgb);
    x += g.pitchX;
    if (col < 0) continue;
    ++col;
    width = std::min(width + 1, std::max(columns, 0));
    if (g.menu) continue;
    lookAhead(text.substr(i), ahead, nullptr);
    if (col + static_cast<int64_t>(keptTogether(ahead)) >= columns) {
      x = g.originX;
      y += g.pitchY;
      col = 0;
      ++row;
    }
  }
  if (col != 0) {
    col = 0;
    ++row;
  }
  return width;
}

int32_t chooseItem(Engine& e, std::span<const std::string> items, int32_t col, int32_t row) {
  if (items.empty()) return -1;
  return Choice(e, items, col, row).run();
}

}  // namespace zorv::engine
