// The modal message box as the user sees and works it: a title bar, the text wrapped to the box (line
// feeds kept, a text too long for the box scrolled, with a scroll bar as the mark that more is there),
// and the OK or Yes/No buttons. It draws into a canvas and turns keys and pointer events into an
// answer; the window shows it over the picture, or in a small window of its own when the box has no
// owner. No SDL in here, so it is tested on its own and the real-window test can draw the very pixels
// the window should show.
//
// Everything is laid out in output pixels for a whole scale factor k (the units times k), so that the
// text stays crisp: the box is shown pixel for pixel, never stretched.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/canvas.h"
#include "platform/sdl/text_renderer.h"
#include "platform/window.h"

namespace zorv::platform {

// The largest box, in units, and the room it leaves to the edges of the area it is shown in.
constexpr int kBoxMaxWidth = 560, kBoxMaxHeight = 440, kBoxEdgeRoom = 8;

// Where a box of w x h output pixels goes: centred on the picture, moved inside the output when the
// picture is smaller than the box.
Rect placeBox(Rect picture, int outWidth, int outHeight, int w, int h);

class MessageBoxView {
 public:
  // Texts are UTF-8. Without a text renderer the box is drawn without its texts (it still works).
  MessageBoxView(TextRenderer* text, std::string titleUtf8, std::string textUtf8, Buttons buttons);

  // Lays the box out at scale k for an area of outWidth x outHeight output pixels; the box keeps
  // kBoxEdgeRoom units from its edges. Keeps the scroll position where it still fits.
  void layout(int k, int outWidth, int outHeight);
  int width() const { return width_; }    // output pixels
  int height() const { return height_; }  // output pixels
  void draw(Canvas& canvas) const;

  // A key going down (virtual-key numbers; shift for Shift-Tab). The answer when the key closes the box.
  std::optional<Answer> key(int32_t vk, bool shift = false);
  // The pointer in output pixels from the box's top-left corner. A button answers when the left
  // button goes down and comes up on it.
  void pointerMove(int x, int y);
  void pointerDown(int x, int y);
  std::optional<Answer> pointerUp(int x, int y);
  void wheel(int lines);  // lines > 0 scrolls down
  // The window's close box: the answer Escape gives.
  Answer closeAnswer() const { return buttons_ == Buttons::Ok ? Answer::Ok : Answer::No; }

  const std::string& title() const { return title_; }
  // What the box shows, for tests.
  const std::vector<std::string>& lines() const { return lines_; }
  int firstLine() const { return first_; }
  int visibleLines() const { return visible_; }
  bool scrolls() const { return visible_ < static_cast<int>(lines_.size()); }
  int focus() const { return focus_; }
  Rect buttonRect(int i) const;  // output pixels, relative to the box
  // True when the picture on the canvas may have changed since the last draw().
  bool changed() const { return changed_; }

 private:
  int buttonCount() const { return buttons_ == Buttons::Ok ? 1 : 2; }
  Answer buttonAnswer(int i) const;
  const char* buttonLabel(int i) const;
  int buttonAt(int x, int y) const;
  void scrollTo(int first);
  void wrap(int widthPx);
  void fitTitle(int roomPx);
  int advance(std::string_view utf8Char);

  TextRenderer* text_;
  std::string title_, text_utf8_;
  std::string titleShown_;  // the title as it fits the bar
  Buttons buttons_;

  int k_ = 1, size_ = 12, lineHeight_ = 14;
  int width_ = 0, height_ = 0;
  int textX_ = 0, textY_ = 0, textW_ = 0;
  std::vector<std::string> lines_;
  int visible_ = 0, first_ = 0;
  int focus_ = 0, pressed_ = -1, hover_ = -1;
  mutable bool changed_ = true;
};

}  // namespace zorv::platform
