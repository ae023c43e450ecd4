// The menu bar as the user sees and works it: the strip of top-level entries, the popup of the open
// entry with its check marks, the pointer and the keyboard (F10 or Alt takes the bar, arrows move,
// Enter chooses, Escape backs out). It draws into canvases and reports chosen command ids; the window
// turns those into Command messages. No SDL in here, so it is tested on its own.
//
// Coordinates are the menu's units: logical pixels from the strip's top-left corner; the popup hangs
// below the strip. Drawing multiplies them by a whole scale factor.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/menu_bar.h"
#include "platform/sdl/canvas.h"
#include "platform/sdl/text_renderer.h"

namespace zorv::platform {

struct MenuInput {
  bool consumed = false;  // the event belonged to the menu and goes no further
  int32_t command = 0;    // a chosen command id, 0 for none
};

class MenuView {
 public:
  // Without a text renderer the labels are left out (the menu still works).
  explicit MenuView(TextRenderer* text) : text_(text) {}

  // The units available: the strip's width and the height from its top to the window's bottom.
  void setArea(int width, int height);

  MenuInput pointerMove(const MenuBar& bar, int x, int y);
  MenuInput pointerDown(const MenuBar& bar, int x, int y);
  MenuInput pointerUp(const MenuBar& bar, int x, int y);
  MenuInput wheel(const MenuBar& bar, int steps);  // steps > 0 scrolls a long popup down
  // A key while active(); F10 or Alt toggles the bar's keyboard mode whether active or not.
  MenuInput key(const MenuBar& bar, int32_t vk);

  // These two reflect the model as of the last call that was given the bar (look() is the cheap one).
  bool active() const { return keyboard_ || tracking_ || open_ >= 0; }
  bool popupOpen() const { return open_ >= 0; }
  // What a reader who cannot see the menu hears of it: the highlighted item of the open popup, else
  // the highlighted entry, with "checked" after a checked item (Shift-JIS); empty for none.
  std::string focusLabel(const MenuBar& bar) const;
  // Over the strip or the open popup.
  bool hit(const MenuBar& bar, int x, int y);
  void close();

  // Changes whenever the picture of the menu changes (a new state or a changed model).
  uint64_t look(const MenuBar& bar);
  // The strip at `scale` pixels per unit: canvas of width x 20 units.
  void drawStrip(const MenuBar& bar, Canvas& canvas, int scale);
  // The open popup's place in units (empty when none) and its picture.
  Rect popupRect(const MenuBar& bar);
  void drawPopup(const MenuBar& bar, Canvas& canvas, int scale);

 private:
  struct Slot {
    int x, w;
  };
  void relayout(const MenuBar& bar);
  int entryAt(int x, int y) const;
  int itemAt(const MenuBar& bar, int x, int y);
  void openEntry(const MenuBar& bar, int entry, int item);
  int visibleItems(const MenuBar& bar) const;
  void scrollTo(const MenuBar& bar, int item);
  int labelWidth(const std::string& sjis, int pixelSize);
  void changed() { ++state_; }

  TextRenderer* text_;
  int width_ = 0, height_ = 0;
  uint64_t laidOut_ = ~uint64_t{0};  // the bar revision the slots belong to
  std::vector<Slot> slots_;
  int pad_ = 0;  // left and right of each label, as the entries were fitted to the strip
  bool keyboard_ = false;  // the bar has the keyboard (F10/Alt)
  bool tracking_ = false;  // a popup was opened with the pointer: touching entries opens theirs
  int hot_ = -1;           // highlighted entry
  int open_ = -1;          // entry whose popup is open
  int item_ = -1;          // highlighted item of the open popup
  int first_ = 0;          // first item shown of a popup taller than the window
  uint64_t state_ = 0;
};

}  // namespace zorv::platform
