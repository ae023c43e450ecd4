/*
 * Lays out a message box with an OK button or Yes and No, paints it and turns keys and pointer
 * events into an answer. layout() must come first: it fixes scale, size, wrapped lines and visible
 * rows, on which button positions, scrolling and draw() depend. Input methods then move focus_,
 * hover_, pressed_ and first_ and set changed_, while draw() paints that state and clears the
 * flag. An answer is returned to the caller as an optional value, and no value means the box goes
 * on.
 */
#include "platform/sdl/message_box.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "platform/message.h"

namespace zorv::platform {

namespace {

// Units (logical pixels, times k when drawn).
constexpr int kTitleBar = 20, kTitleX = 8, kTitleY = 4;
constexpr int kTextSize = 12, kLineGap = 2;
constexpr int kTextLeft = 14, kTextTop = kTitleBar + 12, kTextRight = 14;
constexpr int kScrollGap = 4, kScrollWidth = 8;
constexpr int kButtonGap = 14, kButtonHeight = 22, kButtonWidth = 80, kButtonSpace = 10, kBottom = 12;
constexpr int kMinWidth = 260;

constexpr uint32_t kFrame = 0xFF808080, kFace = 0xFFF0F0F0, kTitleColour = 0xFF3875D7;
constexpr uint32_t kTrack = 0xFFD8D8D8, kThumb = 0xFF909090, kButtonFace = 0xFFFFFFFF, kPressedFace = 0xFFC8D8F0;

constexpr int32_t kTab = 0x09, kPageUp = 0x21, kPageDown = 0x22, kEnd = 0x23, kHome = 0x24;

// The byte length of the UTF-8 character starting with b (1 for a stray continuation byte).
size_t charLength(unsigned char b) { return b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4; }

// One paragraph per line feed; CR LF and a lone CR count as line feeds, a tab as a blank, and other
// control characters are dropped (they have no glyph and would only show as boxes).
std::vector<std::string> paragraphs(std::string_view s) {
  // Starts with one paragraph, so an empty text still yields one empty line.
  std::vector<std::string> out(1);
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    // The line feed that follows makes the break; without this skip, CR LF would make two.
    if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') continue;
    if (c == '\n' || c == '\r') {
      out.emplace_back();
    } else if (c == '\t') {
      out.back().push_back(' ');
    } else if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
      out.back().push_back(c);
    }
  }
  return out;
}

void frame(Canvas& c, Rect r, int thickness, uint32_t colour) {
  c.fill(Rect{r.x, r.y, r.w, thickness}, colour);
  c.fill(Rect{r.x, r.y + r.h - thickness, r.w, thickness}, colour);
  c.fill(Rect{r.x, r.y, thickness, r.h}, colour);
  c.fill(Rect{r.x + r.w - thickness, r.y, thickness, r.h}, colour);
}

}  // namespace

// Centres the box on the picture, then pushes it inside the output. A box larger than the output
// gets 0 as its upper limit, so its top left corner, with the title, stays visible.
Rect placeBox(Rect picture, int outWidth, int outHeight, int w, int h) {
  int x = picture.x + (picture.w - w) / 2, y = picture.y + (picture.h - h) / 2;
  x = std::clamp(x, 0, std::max(0, outWidth - w));
  y = std::clamp(y, 0, std::max(0, outHeight - h));
  return Rect{x, y, w, h};
}

MessageBoxView::MessageBoxView(TextRenderer* text, std::string titleUtf8, std::string textUtf8, Buttons buttons)
    : text_(text), title_(std::move(titleUtf8)), text_utf8_(std::move(textUtf8)), buttons_(buttons),
      focus_(buttons == Buttons::YesNoDefaultNo ? 1 : 0) {}

// Uses size_, so layout must have set it. Without a renderer characters have no width, and wrap
// then breaks only at paragraphs.
int MessageBoxView::advance(std::string_view utf8Char) {
  if (!text_) return 0;
  return text_->measure(utf8Char, size_);
}

// Fills lines_ with the text broken to the given width in pixels, adding up single character
// widths. It starts afresh, so layout can call it a second time with a narrower width.
void MessageBoxView::wrap(int widthPx) {
  lines_.clear();
  std::unordered_map<std::string, int> widths;  // one measurement per distinct character
  auto widthOf = [&](std::string_view ch) {
    auto [it, fresh] = widths.try_emplace(std::string(ch), 0);
    if (fresh) it->second = advance(ch);
    return it->second;
  };
  for (const std::string& para : paragraphs(text_utf8_)) {
    std::string line;
    int lineW = 0;
    size_t lastBlank = std::string::npos;  // in `line`: the last blank, where a word may move down
    for (size_t i = 0; i < para.size();) {
      // The minimum keeps a character cut off at the end of the text from reading past it.
      size_t n = std::min(charLength(static_cast<unsigned char>(para[i])), para.size() - i);
      std::string_view ch(para.data() + i, n);
      int w = widthOf(ch);
      // A character wider than the whole line is still placed on an empty one; otherwise empty
      // lines would be pushed for it without end.
      if (lineW + w > widthPx && !line.empty()) {
        std::string rest;
        // A blank ends the line by itself; an ASCII word moves down whole when the line has a blank
        // before it; a Japanese text breaks between any two characters.
        if (ch != " " && static_cast<unsigned char>(ch[0]) < 0x80 && lastBlank != std::string::npos) {
          // If the next letter of "save the file" does not fit after "save the fi", lastBlank is
          // 8: the line becomes "save the", and "fi" starts the next one, where the letter is
          // appended.
          rest = line.substr(lastBlank + 1);
          line.erase(lastBlank);
        }
        lines_.push_back(line);
        line = rest;
        lineW = 0;
        for (size_t j = 0; j < line.size();) {
          size_t m = std::min(charLength(static_cast<unsigned char>(line[j])), line.size() - j);
          lineW += widthOf(std::string_view(line.data() + j, m));
          j += m;
        }
        // The old index belonged to the line just pushed, and the part moved down has no blank, as
        // it began after the last one.
        lastBlank = std::string::npos;
        i += n;
        if (ch == " ") continue;  // the blank at the break is not carried down
        line.append(ch);
        lineW += w;
        continue;
      }
      if (ch == " ") lastBlank = line.size();
      line.append(ch);
      lineW += w;
      i += n;
    }
    // Also runs for an empty paragraph, which keeps blank lines in the text.
    lines_.push_back(line);
  }
}

void MessageBoxView::fitTitle(int room) {
  titleShown_ = title_;
  if (!text_ || text_->measure(title_, size_) <= room) return;
  // A title wider than the bar is cut, with an ellipsis as the mark.
  const std::string mark = "\xE2\x80\xA6";  // …
  // The mark's width is counted first. With 100 pixels of room, a mark of 12 and characters of 6,
  // 14 characters fit (96) and the 15th would make 102.
  int w = text_->measure(mark, size_);
  size_t end = 0;
  while (end < title_.size()) {
    size_t n = std::min(charLength(static_cast<unsigned char>(title_[end])), title_.size() - end);
    w += advance(std::string_view(title_.data() + end, n));
    if (w > room) break;
    end += n;
  }
  titleShown_ = title_.substr(0, end) + mark;
}

// Must run again when the scale or the output size changes. The order inside matters: size_ comes
// before all measuring, the width before title and wrapping, and the line count before the height.
void MessageBoxView::layout(int k, int outWidth, int outHeight) {
  k_ = std::max(k, 1);
  const int k2 = k_;
  size_ = kTextSize * k2;
  lineHeight_ = (text_ ? text_->lineHeight(size_) : size_) + kLineGap * k2;
  // The lower limits of 160 and 100 units win over a small window, so the box can then be larger
  // than the output.
  const int maxW = std::max(std::min(kBoxMaxWidth * k2, outWidth - 2 * kBoxEdgeRoom * k2), 160 * k2);
  const int maxH = std::max(std::min(kBoxMaxHeight * k2, outHeight - 2 * kBoxEdgeRoom * k2), 100 * k2);
  const int sides = (kTextLeft + kTextRight) * k2;
  const int fixedH = (kTextTop + kButtonGap + kButtonHeight + kBottom) * k2;

  // As wide as the longest paragraph, the title or the buttons need, within the limits.
  int natural = kMinWidth * k2;
  if (text_) {
    natural = std::max(natural, text_->measure(title_, size_) + 2 * kTitleX * k2);
    for (const std::string& p : paragraphs(text_utf8_)) natural = std::max(natural, text_->measure(p, size_) + sides);
  }
  // std::clamp needs its low bound not above the high one, hence the inner minimum for a window
  // narrower than kMinWidth.
  width_ = std::clamp(natural, std::min(kMinWidth * k2, maxW), maxW);
  fitTitle(width_ - 2 * kTitleX * k2);
  textX_ = kTextLeft * k2;
  textY_ = kTextTop * k2;
  textW_ = width_ - sides;
  wrap(textW_);
  // At scale 1 the fixed parts take 80 pixels. A maximum height of 200 and a line height of 16
  // leave (200 - 80) / 16 = 7 lines.
  const int fit = std::max(1, (maxH - fixedH) / lineHeight_);
  if (static_cast<int>(lines_.size()) > fit) {
    textW_ -= (kScrollGap + kScrollWidth) * k2;  // room for the scroll bar
    // The lines are narrower now and may break elsewhere, so the first wrapping no longer holds.
    wrap(textW_);
  }
  visible_ = std::min(static_cast<int>(lines_.size()), fit);
  height_ = fixedH + visible_ * lineHeight_;
  // Not a move: it brings the old scroll position within the new range.
  scrollTo(first_);
  changed_ = true;
}

// Places the buttons as one centred group. At scale 1 two take 80 + 10 + 80 = 170, so in a box of
// 260 they start at 45 and 135.
Rect MessageBoxView::buttonRect(int i) const {
  const int n = buttonCount(), k = k_;
  const int total = n * kButtonWidth * k + (n - 1) * kButtonSpace * k;
  const int x0 = (width_ - total) / 2;
  return Rect{x0 + i * (kButtonWidth + kButtonSpace) * k, height_ - (kBottom + kButtonHeight) * k, kButtonWidth * k,
              kButtonHeight * k};
}

// Index 0 is Yes and 1 is No; buttonLabel and the starting focus use the same order, so they must
// change together.
Answer MessageBoxView::buttonAnswer(int i) const {
  if (buttons_ == Buttons::Ok) return Answer::Ok;
  return i == 0 ? Answer::Yes : Answer::No;
}

const char* MessageBoxView::buttonLabel(int i) const {
  if (buttons_ == Buttons::Ok) return "OK";
  return i == 0 ? "\xE3\x81\xAF\xE3\x81\x84" : "\xE3\x81\x84\xE3\x81\x84\xE3\x81\x88";  // はい, いいえ
}

int MessageBoxView::buttonAt(int x, int y) const {
  for (int i = 0; i < buttonCount(); ++i) {
    Rect r = buttonRect(i);
    if (x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h) return i;
  }
  return -1;
}

void MessageBoxView::scrollTo(int first) {
  // With 20 lines and 7 visible the last first line is 13. If all lines fit it is 0, and scrolling
  // has no effect.
  const int last = std::max(0, static_cast<int>(lines_.size()) - visible_);
  first = std::clamp(first, 0, last);
  if (first != first_) changed_ = true;
  first_ = first;
}

std::optional<Answer> MessageBoxView::key(int32_t vk, bool shift) {
  const int n = buttonCount();
  switch (vk) {
    case key::Enter:
    case key::Space: return buttonAnswer(focus_);
    case key::Escape: return closeAnswer();
    case 'Y':
      if (buttons_ != Buttons::Ok) return Answer::Yes;
      break;
    case 'N':
      if (buttons_ != Buttons::Ok) return Answer::No;
      break;
    // Tab goes round; adding n - 1 is one step back without a negative remainder. The arrow keys
    // below stop at the ends instead.
    case kTab: focus_ = (focus_ + (shift ? n - 1 : 1)) % n; break;
    case key::Left: focus_ = std::max(focus_ - 1, 0); break;
    case key::Right: focus_ = std::min(focus_ + 1, n - 1); break;
    case key::Up: scrollTo(first_ - 1); break;
    case key::Down: scrollTo(first_ + 1); break;
    // A page is one line less than is visible, so one line of the old page stays as a link, but it
    // is at least one line.
    case kPageUp: scrollTo(first_ - std::max(visible_ - 1, 1)); break;
    case kPageDown: scrollTo(first_ + std::max(visible_ - 1, 1)); break;
    case kHome: scrollTo(0); break;
    // One past the last line on purpose; scrollTo cuts it down to the last full page.
    case kEnd: scrollTo(static_cast<int>(lines_.size())); break;
    default: break;
  }
  changed_ = true;
  return std::nullopt;
}

void MessageBoxView::pointerMove(int x, int y) {
  int b = buttonAt(x, y);
  if (b != hover_) changed_ = true;
  hover_ = b;
}

void MessageBoxView::pointerDown(int x, int y) {
  pressed_ = buttonAt(x, y);
  if (pressed_ >= 0) focus_ = pressed_;
  changed_ = true;
}

// A button answers only if press and release are both on it, so dragging off before letting go
// cancels. The old pressed_ is kept in a local because it is cleared in any case.
std::optional<Answer> MessageBoxView::pointerUp(int x, int y) {
  const int b = buttonAt(x, y), was = pressed_;
  pressed_ = -1;
  changed_ = true;
  if (b >= 0 && b == was) return buttonAnswer(b);
  return std::nullopt;
}

void MessageBoxView::wheel(int lines) { scrollTo(first_ + lines); }

void MessageBoxView::draw(Canvas& c) const {
  const int k = k_;
  c.resize(width_, height_);
  c.fill(Rect{0, 0, width_, height_}, kFrame);
  c.fill(Rect{k, k, width_ - 2 * k, height_ - 2 * k}, kFace);
  // Starts one unit down, inside the frame, and is one unit shorter, so it ends at kTitleBar.
  c.fill(Rect{k, k, width_ - 2 * k, kTitleBar * k - k}, kTitleColour);
  if (text_) {
    text_->draw(c, kTitleX * k, kTitleY * k, titleShown_, size_, 0xFFFFFF);
    for (int i = 0; i < visible_; ++i)
      text_->draw(c, textX_, textY_ + i * lineHeight_ + kLineGap * k / 2, lines_[first_ + i], size_, 0x000000);
  }
  if (scrolls()) {
    const int trackX = textX_ + textW_ + kScrollGap * k, trackH = visible_ * lineHeight_;
    c.fill(Rect{trackX, textY_, kScrollWidth * k, trackH}, kTrack);
    const int n = static_cast<int>(lines_.size());
    // The share of lines in view, but at least 10 units: a track of 112 with 7 of 20 lines gives
    // 39.
    const int thumbH = std::max(trackH * visible_ / n, 10 * k);
    // Spreads the free track over the scroll range: with 73 pixels free and 13 positions, first_ =
    // 13 puts the thumb exactly at the bottom.
    const int thumbY = textY_ + (trackH - thumbH) * first_ / std::max(n - visible_, 1);
    c.fill(Rect{trackX + k, thumbY, kScrollWidth * k - 2 * k, thumbH}, kThumb);
  }
  for (int i = 0; i < buttonCount(); ++i) {
    Rect r = buttonRect(i);
    // Looks pressed only while the pointer is over it, which shows that letting go elsewhere will
    // not answer.
    c.fill(r, i == pressed_ && i == hover_ ? kPressedFace : kButtonFace);
    if (i == focus_) {
      frame(c, r, 2 * k, kTitleColour);
    } else {
      frame(c, r, k, kFrame);
    }
    if (text_) {
      const char* label = buttonLabel(i);
      const int lw = text_->measure(label, size_), lh = text_->lineHeight(size_);
      text_->draw(c, r.x + (r.w - lw) / 2, r.y + (r.h - lh) / 2, label, size_, 0x000000);
    }
  }
  // The picture now matches the state. The method is const, yet it changes this flag.
  changed_ = false;
}

}  // namespace zorv::platform
