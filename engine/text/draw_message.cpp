// The message drawer: one expanded text line, character by character, with the in-text controls, the
// character delay, line breaking that keeps forbidden pairs together, the clickstr waits and links.
#include <algorithm>
#include <vector>

#include "common/sjis.h"
#include "engine/core/engine.h"
#include "engine/core/error_box.h"
#include "engine/core/message_pump.h"
#include "engine/graphics/effects.h"
#include "engine/script/reader.h"
#include "engine/text/glyph_blend.h"
#include "engine/text/text_glyphs.h"
#include "engine/text/text_texts.h"
#include "engine/text/text_window.h"
#include "engine/text/waits.h"

namespace zorv::engine {

namespace {

constexpr int kLookaheadSteps = 128;

bool inSet(std::string_view set, uint8_t first, uint8_t second) {
  for (size_t i = 0; i + 1 < set.size(); i += 2)
    if (static_cast<uint8_t>(set[i]) == first && static_cast<uint8_t>(set[i + 1]) == second) return true;
  return false;
}

struct Char2 {
  uint8_t first, second;
};

class Drawer {
 public:
  Drawer(Engine& e, std::string_view line) : e_(e), w_(e.text.window), line_(line) {}

  void run();

 private:
  uint8_t at(size_t i) const { return i < line_.size() ? static_cast<uint8_t>(line_[i]) : 0; }
  int32_t readDigits(size_t& i) const {
    int64_t n = 0;
    while (at(i) >= '0' && at(i) <= '9') {
      n = std::min<int64_t>(n * 10 + (at(i) - '0'), INT32_MAX);
      ++i;
    }
    return static_cast<int32_t>(n);
  }
  void penToCursor() {
    x_ = w_.originX + w_.pitchX * w_.cursorCol;
    y_ = w_.originY + w_.pitchY * w_.cursorRow;
  }
  // False when the line must end here (a reset or a load happened inside the wait).
  bool clickWaitHere();
  bool pageWaitHere();
  // False when the line must end here.
  bool drawCell(size_t& i);
  void blendGlyph(const FilteredGlyph& g, Rgb colour);
  void characterDelay(uint32_t t0);
  bool waitGaveWay();

  Engine& e_;
  TextWindow& w_;
  std::string_view line_;
  int32_t x_ = 0, y_ = 0;
  bool afterPage_ = false, noClickstr_ = false;
  std::vector<Char2> ahead_;
};

void Drawer::run() {
  TextState& t = e_.text;
  penToCursor();
  t.instant = false;
  size_t i = 0;
  for (;;) {
    const uint8_t c = at(i);
    switch (c) {
      case 0:
        if (!afterPage_ && w_.cursorCol != 0) newLine(e_);
        return;
      case '\t':
      case ' ':
        ++i;
        break;
      case '!': {
        const uint8_t op = at(i + 1);
        if (op == 'd' || op == 'w') {
          i += 2;
          const int32_t ms = readDigits(i);
          timedWait(e_, ms, op == 'd');
        } else if (op == 's') {
          i += 2;
          if (at(i) == 'd') {
            w_.speed = -1;
            ++i;
          } else {
            w_.speed = readDigits(i);
          }
        } else {
          ++i;  // only the `!`: the letter after it starts a cell
        }
        break;
      }
      case '#':
        w_.textColour = [&] {
          const uint32_t rgb = parseColour(e_, line_.substr(i + 1));
          return Rgb{static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb)};
        }();
        i += 7;
        break;
      case '/':
        if (at(i + 1) != 0) errorBox(e_, title::kError, texttext::kSlashNotLast);
        return;  // the next line goes on where this one stopped
      case '<': {
        ++i;
        const int32_t number = readDigits(i);
        if (t.linkOpen) break;  // a second `<` before its `>`: the open link goes on
        t.linkOpen = true;
        if (t.linkCount < kLinkSlots) t.links[static_cast<size_t>(t.linkCount)] = {number, x_, y_, x_};
        break;
      }
      case '>':
        ++i;
        if (!t.linkOpen) break;  // nothing to close
        t.linkOpen = false;
        if (t.linkCount < kLinkSlots) t.links[static_cast<size_t>(t.linkCount++)].endX = x_;
        break;
      case '@':
        ++i;
        if (!clickWaitHere()) return;
        break;
      case '\\':
        ++i;
        if (!pageWaitHere()) return;
        break;
      case '_':
        ++i;
        noClickstr_ = true;
        break;
      default:
        if (!drawCell(i)) return;
        break;
    }
  }
}

bool Drawer::waitGaveWay() {
  ScriptState& s = e_.script;
  if (s.resetRequested) {
    s.loadPerformed = false;
    return true;
  }
  if (s.loadPerformed) {
    s.loadPerformed = false;
    return true;
  }
  return false;
}

bool Drawer::clickWaitHere() {
  if (e_.host.pageAtATime || w_.textMode == 0) return true;
  e_.text.instant = false;
  selectCursor(e_, 0, x_, y_);
  clickWait(e_);
  selectGlyphFont(e_);  // the menu may have chosen another face during the wait
  return !waitGaveWay();
}

bool Drawer::pageWaitHere() {
  if (w_.textMode == 0) return true;
  e_.text.instant = false;
  selectCursor(e_, 1, x_, y_);
  clickWait(e_);
  selectGlyphFont(e_);
  if (waitGaveWay()) return false;
  lookbackPageEnd(e_);
  x_ = w_.originX;
  y_ = w_.originY;
  clearWindow(e_);
  afterPage_ = true;
  return true;
}

void Drawer::blendGlyph(const FilteredGlyph& g, Rgb colour) {
  TextState& t = e_.text;
  Surface& front = e_.graphics.frontSurface;
  Surface& layer = t.colourLayer;
  // The cell lies inside the screen with room to its right (the bounds test), so the shadow's pixel
  // one past the cell is on the row. Both pictures are stored bottom up.
  const GlyphCellTarget to{t.glyphAlpha.data() + static_cast<size_t>(y_) * kScreenWidth + x_, kScreenWidth,
                           layer.rowFromTop(y_) + x_ * 3, -static_cast<ptrdiff_t>(layer.stride()),
                           front.rowFromTop(y_) + x_ * 3, -static_cast<ptrdiff_t>(front.stride())};
  activeGlyphCellKernel().blendCell(g.alpha.data(), g.width, g.height, to, colour.b, colour.g, colour.r, w_.shadow != 0);
}

void Drawer::characterDelay(uint32_t t0) {
  TextState& t = e_.text;
  const HostState& h = e_.host;
  const int32_t speed = w_.speed == -1 ? t.defaultSpeeds[static_cast<size_t>(std::clamp(h.textSpeed, 0, 2))] : w_.speed;
  const uint32_t end = t0 + static_cast<uint32_t>(std::max(speed, 0));
  auto& clock = e_.platform.clock();
  while (static_cast<int32_t>(clock.now() - end) <= 0) {
    if (t.instant || h.skipMode) return;
    platform::Message m;
    // The first moment past the delay is `end` + 1.
    if (pumpOneBefore(e_, end + 1, m) && e_.host.lastMessage == platform::MsgKind::LButtonUp) {
      t.instant = true;
      return;
    }
    e_.hooks.animateTick.call(e_);
  }
}

bool Drawer::drawCell(size_t& i) {
  TextState& t = e_.text;
  const uint8_t first = at(i), second = at(i + 1);
  if (w_.textMode == 0) errorBox(e_, texttext::kErrorBang, texttext::kTextModeOff);
  if (x_ < 0 || y_ < 0 || x_ + w_.fontW >= kScreenWidth || y_ + w_.fontH >= kScreenHeight || x_ < w_.x1 || y_ < w_.y1 ||
      x_ + w_.fontW >= w_.x2 || y_ + w_.fontH >= w_.y2)
    errorBox(e_, texttext::kErrorBang, texttext::kOutsideWindow);
  if (second == 0) {
    // A half-width byte alone at the end is dropped, and the line ends as it would without it.
    if (!afterPage_ && w_.cursorCol != 0) newLine(e_);
    return false;
  }
  i += 2;
  lookbackChar(e_, first, second);
  const uint32_t t0 = e_.platform.clock().now();
  if (const FilteredGlyph* g = cellGlyph(e_, first, second)) {
    blendGlyph(*g, t.linkOpen ? w_.linkColour : w_.textColour);
    presentRegion(e_, e_.graphics.frontSurface, {x_, y_, x_ + w_.fontW, y_ + w_.fontH - 1});
  }
  characterDelay(t0);

  // What follows, as characters (single bytes skipped), to keep forbidden pairs on one line.
  ahead_.clear();
  bool waitFollows = false;
  for (size_t k = i, steps = 0; steps < kLookaheadSteps && at(k) != 0; ++steps) {
    const uint8_t b = at(k);
    if (!isLeadByte(b)) {
      if (ahead_.empty() && (b == '@' || b == '\\')) waitFollows = true;
      ++k;
      continue;
    }
    if (at(k + 1) == 0) break;
    ahead_.push_back({b, at(k + 1)});
    k += 2;
  }

  x_ += w_.pitchX;
  ++w_.cursorCol;
  size_t keep = 0;
  while (keep + 1 < ahead_.size() && (inSet(texttext::kNoLineEnd, ahead_[keep].first, ahead_[keep].second) ||
                                      inSet(texttext::kNoLineStart, ahead_[keep + 1].first, ahead_[keep + 1].second)))
    ++keep;
  if (w_.cursorCol + static_cast<int64_t>(keep) >= w_.columns) {
    newLine(e_);
    penToCursor();
  }

  const bool clickstrBreak = !noClickstr_ && !waitFollows && inSet(w_.clickStr, first, second) &&
                             !(!ahead_.empty() && inSet(w_.clickStr, ahead_[0].first, ahead_[0].second));
  afterPage_ = noClickstr_ = false;
  if (!clickstrBreak) return true;
  if (w_.cursorRow < w_.lines - w_.clickStrLines) return clickWaitHere();
  return pageWaitHere();
}

}  // namespace

void drawMessage(Engine& e, std::string_view line) {
  TextWindow& w = e.text.window;
  w.x1 = std::clamp(w.x1, 0, kScreenWidth - 1);
  w.x2 = std::clamp(w.x2, 0, kScreenWidth - 1);
  w.y1 = std::clamp(w.y1, 0, kScreenHeight - 1);
  w.y2 = std::clamp(w.y2, 0, kScreenHeight - 1);
  if (w.x1 > w.x2 || w.y1 > w.y2) return;
  if (!w.shown) showWindow(e);
  selectGlyphFont(e);
  Drawer(e, line).run();
}

}  // namespace zorv::engine
