#include "engine/text/line_layout.h"

#include <algorithm>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/error_box.h"
#include "engine/script/reader.h"
#include "engine/text/line_cells.h"
#include "engine/text/text_texts.h"
#include "engine/text/text_window.h"

namespace zorv::engine {

namespace {

bool inSet(std::string_view set, uint8_t first, uint8_t second) {
  for (size_t i = 0; i + 1 < set.size(); i += 2)
    if (static_cast<uint8_t>(set[i]) == first && static_cast<uint8_t>(set[i + 1]) == second) return true;
  return false;
}

class Layout {
 public:
  Layout(Engine& e, std::string_view line, LineSink& sink) : e_(e), w_(e.text.window.edit()), line_(line), sink_(sink) {}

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
  // `locate` puts the cursor anywhere, so the pen is reckoned in 64 bits: no product or sum of the
  // window's values can overflow there.
  void penToCursor() {
    x_ = int64_t{w_.originX} + int64_t{w_.pitchX} * w_.cursorCol;
    y_ = int64_t{w_.originY} + int64_t{w_.pitchY} * w_.cursorRow;
  }
  // The pen as the waits and links take it: a pen far off the screen stays far off.
  static int32_t pen(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, -kPenLimit, kPenLimit)); }
  // False when the line must end here.
  bool clickWaitHere() { return w_.textMode == 0 || sink_.clickWait(pen(x_), pen(y_)); }
  bool pageWaitHere();
  bool cell(size_t& i);

  Engine& e_;
  TextWindow& w_;
  std::string_view line_;
  LineSink& sink_;
  static constexpr int64_t kPenLimit = int64_t{1} << 24;
  int64_t x_ = 0, y_ = 0;
  bool afterPage_ = false, noClickstr_ = false;
};

void Layout::run() {
  TextState& t = e_.text;
  penToCursor();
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
          sink_.timedWait(ms, op == 'd');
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
        sink_.linkStart(number, pen(x_), pen(y_));
        break;
      }
      case '>':
        ++i;
        if (!t.linkOpen) break;  // nothing to close
        t.linkOpen = false;
        sink_.linkEnd(pen(x_));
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
        if (!cell(i)) return;
        break;
    }
  }
}

bool Layout::pageWaitHere() {
  if (w_.textMode == 0) return true;
  if (!sink_.pageWait(pen(x_), pen(y_))) return false;
  x_ = w_.originX;
  y_ = w_.originY;
  afterPage_ = true;
  return true;
}

bool Layout::cell(size_t& i) {
  const uint8_t first = at(i), second = at(i + 1);
  if (w_.textMode == 0) errorBox(e_, texttext::kErrorBang, texttext::kTextModeOff);
  const int64_t right = x_ + w_.fontW, bottom = y_ + w_.fontH;
  if (x_ < 0 || y_ < 0 || right >= kScreenWidth || bottom >= kScreenHeight || x_ < w_.x1 || y_ < w_.y1 ||
      right >= w_.x2 || bottom >= w_.y2)
    errorBox(e_, texttext::kErrorBang, texttext::kOutsideWindow);
  if (second == 0) {
    // A half-width byte alone at the end is dropped, and the line ends as it would without it.
    if (!afterPage_ && w_.cursorCol != 0) newLine(e_);
    return false;
  }
  i += 2;
  sink_.cell(first, second, static_cast<int32_t>(x_), static_cast<int32_t>(y_));

  // What follows, as characters, to keep forbidden pairs on one line.
  LazyLookAhead ahead(line_.substr(std::min(i, line_.size())));

  x_ += w_.pitchX;
  ++w_.cursorCol;
  const size_t keep = ahead.keptTogether();
  if (w_.cursorCol + static_cast<int64_t>(keep) >= w_.columns) {
    newLine(e_);
    penToCursor();
  }

  const Char2* next = ahead.at(0);
  const bool clickstrBreak = !noClickstr_ && !ahead.waitFollows() && inSet(w_.clickStr, first, second) &&
                             !(next && inSet(w_.clickStr, next->first, next->second));
  afterPage_ = noClickstr_ = false;
  if (!clickstrBreak) return true;
  if (w_.cursorRow < w_.lines - w_.clickStrLines) return clickWaitHere();
  return pageWaitHere();
}

}  // namespace

// The corners are clamped in place even when the result is false; x1 = 50 with x2 = 20 stays
// inverted and gives that.
bool clampWindowArea(TextWindow& w) {
  w.x1 = std::clamp(w.x1, 0, kScreenWidth - 1);
  w.x2 = std::clamp(w.x2, 0, kScreenWidth - 1);
  w.y1 = std::clamp(w.y1, 0, kScreenHeight - 1);
  w.y2 = std::clamp(w.y2, 0, kScreenHeight - 1);
  return w.x1 <= w.x2 && w.y1 <= w.y2;
}

void layoutLine(Engine& e, std::string_view line, LineSink& sink) { Layout(e, line, sink).run(); }

}  // namespace zorv::engine
