/*
 * Holds the state of a menu bar and its popup, turns pointer and key events into changes of that
 * state or a chosen command id, and paints both parts into canvases. Event and drawing methods
 * call relayout first, which refits the entry slots when the bar's revision is new and pulls
 * outdated indexes back into range; only then may the slots and indexes be used. Steps that alter
 * the picture call changed(), and look() hands out the resulting counter so that a caller can tell
 * when to repaint. A popup is opened only for an entry that has items, and the arrow keys rely on
 * it.
 */
#include "platform/sdl/menu_view.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "common/sjis.h"
#include "platform/message.h"
#include "platform/sdl/key_map.h"
#include "platform/sdl/view_layout.h"

namespace zorv::platform {

namespace {

// Geometry in units.
constexpr int kLabelSize = 12;    // text pixel size
constexpr int kEntryPad = 8;      // left and right of a bar entry's label
// Also the margin that drawStrip clears to the left of the status text.
constexpr int kMinEntryPad = 2;   // what a bar too wide for the strip closes up to
constexpr int kItemHeight = 18;
constexpr int kBorder = 1;
constexpr int kPopupPad = 2;      // above the first and below the last item
constexpr int kCheckColumn = 20;  // left of an item's label, where its check mark goes
constexpr int kRightPad = 16;
constexpr int kMinPopupWidth = 80;

constexpr uint32_t kStripColour = 0xFFF0F0F0;
constexpr uint32_t kLineColour = 0xFFA0A0A0;
constexpr uint32_t kHotColour = 0xFF3875D7;
constexpr uint32_t kPopupColour = 0xFFFFFFFF;
constexpr uint32_t kBorderColour = 0xFF808080;
// The two text colours have no alpha byte, unlike the fill colours above; drawPopup adds
// 0xFF000000 before it uses one of them for a check mark.
constexpr uint32_t kTextColour = 0x000000;
constexpr uint32_t kHotTextColour = 0xFFFFFF;

Rect scaled(Rect r, int k) { return Rect{r.x * k, r.y * k, r.w * k, r.h * k}; }

// A thick line of square dabs, enough for check marks and arrows.
void stroke(Canvas& c, double x0, double y0, double x1, double y1, int k, uint32_t argb) {
  // The dab's side in pixels: 2 at scale 1, 3 at scale 2, 5 at scale 3.
  int th = std::max(2, static_cast<int>(std::lround(1.6 * k)));
  // At least one step per pixel along the longer axis, so the dabs leave no gaps. The added 1 also
  // keeps steps above zero for a line of no length, where the division below would fail.
  int steps = static_cast<int>(std::ceil(std::max(std::abs(x1 - x0), std::abs(y1 - y0)) * k)) + 1;
  for (int s = 0; s <= steps; ++s) {
    double t = static_cast<double>(s) / steps;
    int px = static_cast<int>(std::lround((x0 + (x1 - x0) * t) * k)) - th / 2;
    int py = static_cast<int>(std::lround((y0 + (y1 - y0) * t) * k)) - th / 2;
    c.fill(Rect{px, py, th, th}, argb);
  }
}

}  // namespace

// An unchanged size returns early, so calling this repeatedly neither scrolls an open popup back
// to its top nor causes a repaint.
void MenuView::setArea(int width, int height) {
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  first_ = 0;
  // A value no bar revision is expected to have, so the next relayout does not take its early
  // return.
  laidOut_ = ~uint64_t{0};  // the entries are fitted to the width
  changed();
}

int MenuView::labelWidth(const std::string& sjis, int pixelSize) {
  // Without a renderer a byte counts as half the text size, so a two-byte character is a full
  // square: 4 bytes at size 12 make 24 units.
  if (text_ == nullptr) return static_cast<int>(sjis.size()) * pixelSize / 2;
  return text_->measure(sjisToUtf8(sjis), pixelSize);
}

// Recomputes the slots from the labels, the status and the strip's width, then repairs hot_,
// open_, item_ and first_ for the new model. It does nothing while the bar's revision is the one
// already laid out, so callers can afford it on each event.
void MenuView::relayout(const MenuBar& bar) {
  if (bar.revision() == laidOut_) return;
  // Recorded before the rest, so that the work below counts as done for this revision.
  laidOut_ = bar.revision();
  slots_.clear();
  // A bar wider than the strip (the status at its right end counted) closes up the room around its
  // labels rather than run past the window's edge or under the status, where no entry could be reached.
  std::vector<int> labels;
  int total = 0;
  for (const MenuEntry& e : bar.entries()) total += labels.emplace_back(labelWidth(e.label, kLabelSize));
  const int status = bar.status().empty() ? 0 : labelWidth(bar.status(), kLabelSize) + 2 * kEntryPad;
  const int count = static_cast<int>(labels.size());
  pad_ = kEntryPad;
  // Two labels of 50 units and a status of 40 + 16 need 100 + 32 + 56 = 188 units. In a strip of
  // 180 the pad becomes (180 - 56 - 100) / 4 = 6, which fits exactly. Below kMinEntryPad it does
  // not shrink, so a very narrow strip still overflows. The count test keeps the division from
  // having a zero divisor.
  if (count > 0 && width_ > 0 && total + 2 * kEntryPad * count + status > width_)
    pad_ = std::clamp((width_ - status - total) / (2 * count), kMinEntryPad, kEntryPad);
  int x = 0;
  for (int label : labels) {
    slots_.push_back(Slot{x, label + 2 * pad_});
    x += label + 2 * pad_;
  }
  // The model changed under an open menu: keep what still exists.
  int n = static_cast<int>(slots_.size());
  if (hot_ >= n || open_ >= n) close();
  if (open_ >= 0) {
    const auto& items = bar.entries()[open_].items;
    // An entry that lost its items cannot keep a popup. The highlight stays on it and the bar
    // takes the keyboard, so the menu remains active instead of vanishing under the user.
    if (items.empty()) {
      open_ = item_ = -1;
      keyboard_ = true;
      tracking_ = false;
    }
    // With no item highlighted, item_ is -1 and the minimum leaves it so.
    item_ = std::min(item_, static_cast<int>(items.size()) - 1);
    // A shorter list may end before the old scroll position; this moves it back until the last
    // page is full.
    first_ = std::min(first_, std::max(0, static_cast<int>(items.size()) - visibleItems(bar)));
  }
  changed();
}

// Being const it cannot call relayout, so the indexes may be older than the bar and are checked
// against its lists here. A mere hover highlight gives an empty string, because active() is false
// then.
std::string MenuView::focusLabel(const MenuBar& bar) const {
  const auto& entries = bar.entries();
  const int entry = open_ >= 0 ? open_ : hot_;
  if (!active() || entry < 0 || entry >= static_cast<int>(entries.size())) return {};
  const auto& items = entries[static_cast<size_t>(entry)].items;
  if (open_ < 0 || item_ < 0 || item_ >= static_cast<int>(items.size())) return entries[static_cast<size_t>(entry)].label;
  const MenuItem& item = items[static_cast<size_t>(item_)];
  // The literal is split after \x81 because a hex escape takes in all hex digits that follow, and
  // the letter A is one.
  constexpr std::string_view kChecked = "\x81""A\x91I\x91\xf0\x92\x86";  // 、選択中
  return item.checked ? item.label + std::string(kChecked) : item.label;
}

// Reads slots_ as they are, so relayout must have run. Each slot excludes its right edge, which
// belongs to the next entry.
int MenuView::entryAt(int x, int y) const {
  if (y < 0 || y >= kMenuStripHeight) return -1;
  for (size_t i = 0; i < slots_.size(); ++i)
    if (x >= slots_[i].x && x < slots_[i].x + slots_[i].w) return static_cast<int>(i);
  return -1;
}

int MenuView::visibleItems(const MenuBar& bar) const {
  if (open_ < 0) return 0;
  int n = static_cast<int>(bar.entries()[open_].items.size());
  // For a height of 200 units and a strip of 20, (200 - 20 - 6) / 18 = 9 items fit. A window too
  // low for even one gives zero or less, and the maximum below still shows one, so the popup stays
  // usable by keys and wheel.
  int room = (height_ - kMenuStripHeight - 2 * (kBorder + kPopupPad)) / kItemHeight;
  return std::max(1, std::min(n, room));
}

Rect MenuView::popupRect(const MenuBar& bar) {
  relayout(bar);
  // Tested after relayout, which may just have closed the popup.
  if (open_ < 0) return {};
  int w = kMinPopupWidth;
  for (const MenuItem& item : bar.entries()[open_].items)
    w = std::max(w, labelWidth(item.label, kLabelSize) + kCheckColumn + kRightPad + 2 * kBorder);
  int h = visibleItems(bar) * kItemHeight + 2 * (kBorder + kPopupPad);
  int x = slots_[open_].x;
  // A popup that would pass the right edge is moved left, but not beyond the strip's start. With a
  // width of 300, x = 250 and w = 120 it starts at 180.
  if (x + w > width_) x = std::max(0, width_ - w);
  return Rect{x, kMenuStripHeight, w, h};
}

int MenuView::itemAt(const MenuBar& bar, int x, int y) {
  Rect r = popupRect(bar);
  if (open_ < 0 || x < r.x || x >= r.x + r.w || y < r.y || y >= r.y + r.h) return -1;
  int dy = y - r.y - kBorder - kPopupPad;
  // Division truncates toward zero, so without this test the border and pad above the first item
  // (-3 to -1) would count as row 0.
  if (dy < 0) return -1;
  int row = dy / kItemHeight;
  // The lower pad and border divide out to a row past the last one shown.
  if (row >= visibleItems(bar)) return -1;
  int idx = first_ + row;
  return idx < static_cast<int>(bar.entries()[open_].items.size()) ? idx : -1;
}

// Scrolls as little as needed to bring the item into view. With 5 rows shown from 0, item 7 sets
// first_ to 7 - 5 + 1 = 3, and rows 3 to 7 are shown.
void MenuView::scrollTo(const MenuBar& bar, int item) {
  int shown = visibleItems(bar);
  if (item < first_) first_ = item;
  if (item >= first_ + shown) first_ = item - shown + 1;
}

// Leaves keyboard_ and tracking_ to the caller, so a popup keeps the mode it was opened in. An
// item of -1 opens it with nothing highlighted. open_ is set before scrollTo, which counts the
// rows of the open entry.
void MenuView::openEntry(const MenuBar& bar, int entry, int item) {
  open_ = entry;
  hot_ = entry;
  item_ = item;
  first_ = 0;
  if (item >= 0) scrollTo(bar, item);
  changed();
}

void MenuView::close() {
  keyboard_ = tracking_ = false;
  open_ = hot_ = item_ = -1;
  first_ = 0;
  changed();
}

bool MenuView::hit(const MenuBar& bar, int x, int y) {
  relayout(bar);
  if (y >= 0 && y < kMenuStripHeight && x >= 0 && x < width_) return true;
  Rect r = popupRect(bar);
  return open_ >= 0 && x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

// Has three modes: with a popup open or tracking on, touching an entry switches to it; in keyboard
// mode it only moves the highlight; otherwise it is plain hover.
MenuInput MenuView::pointerMove(const MenuBar& bar, int x, int y) {
  relayout(bar);
  const auto& entries = bar.entries();
  int e = entryAt(x, y);
  if (open_ >= 0 || tracking_) {
    if (e >= 0 && e != open_) {
      if (!entries[e].items.empty()) {
        openEntry(bar, e, -1);
      } else {
        open_ = item_ = -1;
        hot_ = e;  // a bar command: highlighted, the popup closed, still tracking
        changed();
      }
    }
    // Looked up only now, since the step above may have opened another popup. Leaving the items
    // gives -1 and keeps the last highlight.
    int i = itemAt(bar, x, y);
    if (i >= 0 && i != item_) {
      item_ = i;
      changed();
    }
  } else if (keyboard_) {
    // Leaving the entries does not clear the highlight here, because the arrow keys start from it.
    // The hover case below does clear it.
    if (e >= 0 && e != hot_) {
      hot_ = e;  // a plain highlight; the popup opens with a click, Down or Enter
      changed();
    }
  } else if (e != hot_) {
    hot_ = e;  // hover highlight
    changed();
  }
  return MenuInput{hit(bar, x, y) || active(), 0};
}

MenuInput MenuView::pointerDown(const MenuBar& bar, int x, int y) {
  relayout(bar);
  const auto& entries = bar.entries();
  int e = entryAt(x, y);
  if (e >= 0) {
    MenuInput in{true, 0};
    // A second press on the open entry closes its popup.
    if (open_ == e) {
      close();
    } else if (entries[e].isCommand()) {
      in.command = entries[e].id;  // a command on the bar acts at once
      close();
    } else if (!entries[e].items.empty()) {
      keyboard_ = false;
      tracking_ = true;
      openEntry(bar, e, -1);
    }
    return in;
  }
  if (hit(bar, x, y)) return MenuInput{true, 0};  // the strip beside the entries, or the popup
  if (active()) {
    close();  // a click elsewhere only closes the menu
    return MenuInput{true, 0};
  }
  return {};
}

// Releasing over an item chooses it, so both press-drag-release and two separate clicks work:
// after the first click the release is over the bar, finds no item and leaves the popup open.
MenuInput MenuView::pointerUp(const MenuBar& bar, int x, int y) {
  relayout(bar);
  if (open_ >= 0) {
    int i = itemAt(bar, x, y);
    if (i >= 0) {
      // The id is read before close(), which sets open_ to -1.
      MenuInput in{true, bar.entries()[open_].items[i].id};
      close();
      return in;
    }
  }
  return MenuInput{hit(bar, x, y), 0};
}

MenuInput MenuView::wheel(const MenuBar& bar, int steps) {
  relayout(bar);
  if (open_ < 0) return {};
  int n = static_cast<int>(bar.entries()[open_].items.size());
  // With 12 items and 9 shown, first_ stays within 0 to 3. A turn at either end changes nothing
  // but is still consumed.
  int f = std::clamp(first_ + steps, 0, std::max(0, n - visibleItems(bar)));
  if (f != first_) {
    first_ = f;
    changed();
  }
  return MenuInput{true, 0};
}

MenuInput MenuView::key(const MenuBar& bar, int32_t vk) {
  relayout(bar);
  const auto& entries = bar.entries();
  const int n = static_cast<int>(entries.size());
  if (vk == key::F10 || vk == key::Alt) {
    if (active()) {
      close();
    } else if (n > 0) {
      keyboard_ = true;
      hot_ = 0;
      changed();
    }
    return MenuInput{true, 0};
  }
  if (!active()) return {};
  if (n == 0) {  // everything was removed while the menu was open
    close();
    return MenuInput{true, 0};
  }
  MenuInput in{true, 0};
  // Gives the lines below a valid entry index; relayout has already kept hot_ and open_ below n.
  if (hot_ < 0) hot_ = std::max(open_, 0);
  const auto& items = entries[open_ >= 0 ? open_ : hot_].items;
  const int count = static_cast<int>(items.size());
  switch (vk) {
    case key::Escape:
      // Backs out one level at a time: the first press closes the popup and leaves its entry
      // highlighted, the next leaves the menu.
      if (open_ >= 0) {
        open_ = item_ = -1;
        keyboard_ = true;
        tracking_ = false;
        changed();
      } else {
        close();
      }
      break;
    case key::Left:
    case key::Right: {
      // Adding n keeps the left step from going negative: from entry 0 of 4, (0 - 1 + 4) % 4 = 3.
      int next = (hot_ + (vk == key::Right ? 1 : -1) + n) % n;
      bool wasOpen = open_ >= 0;
      keyboard_ = true;
      // The popup travels along the bar only between entries with items. On one without, it
      // closes, and further steps then move just the highlight.
      if (wasOpen && !entries[next].items.empty()) {
        openEntry(bar, next, 0);
      } else {
        open_ = item_ = -1;
        hot_ = next;
        changed();
      }
      break;
    }
    case key::Down:
    case key::Up:
      if (open_ >= 0) {
        // An open popup has at least one item, so count is not zero here. With no highlight (-1),
        // Down goes to the first item and Up to the last.
        item_ = vk == key::Down ? (item_ + 1) % count : (item_ <= 0 ? count - 1 : item_ - 1);
        scrollTo(bar, item_);
        changed();
      } else if (count > 0) {
        openEntry(bar, hot_, vk == key::Down ? 0 : count - 1);
      }
      break;
    case key::Enter:
      if (open_ >= 0) {
        // With no item highlighted Enter does nothing and the popup stays open.
        if (item_ >= 0) {
          in.command = items[item_].id;
          close();
        }
      } else if (entries[hot_].isCommand()) {
        in.command = entries[hot_].id;
        close();
      } else if (count > 0) {
        openEntry(bar, hot_, 0);
      }
      break;
    default:
      break;  // every other key is held back while the menu has the keyboard
  }
  return in;
}

uint64_t MenuView::look(const MenuBar& bar) {
  relayout(bar);
  return state_;
}

void MenuView::drawStrip(const MenuBar& bar, Canvas& c, int k) {
  relayout(bar);
  c.resize(width_ * k, kMenuStripHeight * k);
  c.fill(Rect{0, 0, c.width, c.height}, kStripColour);
  c.fill(Rect{0, c.height - k, c.width, k}, kLineColour);
  const int size = kLabelSize * k;
  const int top = text_ ? (kMenuStripHeight * k - text_->lineHeight(size)) / 2 : 0;
  for (size_t i = 0; i < slots_.size(); ++i) {
    bool lit = static_cast<int>(i) == hot_ || static_cast<int>(i) == open_;
    // One unit less than the strip, so the line along the bottom edge stays visible.
    if (lit) c.fill(scaled(Rect{slots_[i].x, 0, slots_[i].w, kMenuStripHeight - 1}, k), kHotColour);
    if (text_)
      text_->draw(c, (slots_[i].x + pad_) * k, top, sjisToUtf8(bar.entries()[i].label), size,
                  lit ? kHotTextColour : kTextColour);
  }
  // The reading mode that runs, at the right end, where the entries make room for it.
  if (text_ && !bar.status().empty()) {
    const std::string status = sjisToUtf8(bar.status());
    const int x = c.width - text_->measure(status, size) - kEntryPad * k;
    // A status longer than the room the entries left (a notice) covers the last of them while shown.
    c.fill(Rect{x - kMinEntryPad * k, 0, c.width - x + kMinEntryPad * k, c.height - k}, kStripColour);
    text_->draw(c, x, top, status, size, kTextColour);
  }
}

void MenuView::drawPopup(const MenuBar& bar, Canvas& c, int k) {
  Rect r = popupRect(bar);
  if (open_ < 0) {
    // An empty canvas stands for no popup.
    c.resize(0, 0);
    return;
  }
  c.resize(r.w * k, r.h * k);
  // The border is what remains of this fill once the inner rectangle is painted over it.
  c.fill(Rect{0, 0, c.width, c.height}, kBorderColour);
  c.fill(scaled(Rect{kBorder, kBorder, r.w - 2 * kBorder, r.h - 2 * kBorder}, k), kPopupColour);
  const auto& items = bar.entries()[open_].items;
  const int size = kLabelSize * k;
  const int shown = visibleItems(bar);
  for (int row = 0; row < shown && first_ + row < static_cast<int>(items.size()); ++row) {
    const int idx = first_ + row;
    const int y = kBorder + kPopupPad + row * kItemHeight;
    const bool lit = idx == item_;
    if (lit) c.fill(scaled(Rect{kBorder, y, r.w - 2 * kBorder, kItemHeight}, k), kHotColour);
    const uint32_t ink = lit ? kHotTextColour : kTextColour;
    if (items[idx].checked) {
      // The two strokes run down to the right and then up, between 6 and 15 units from the left;
      // the label starts at 21, clear of them.
      stroke(c, kBorder + 5, y + 9, kBorder + 8, y + 12.5, k, 0xFF000000u | ink);
      stroke(c, kBorder + 8, y + 12.5, kBorder + 14, y + 5, k, 0xFF000000u | ink);
    }
    if (text_) {
      int top = y * k + (kItemHeight * k - text_->lineHeight(size)) / 2;
      text_->draw(c, (kBorder + kCheckColumn) * k, top, sjisToUtf8(items[idx].label), size, ink);
    }
  }
  // More items above or below than fit: a small arrow at that edge.
  const int mid = r.w / 2;
  // The arrow's points lie in the top 3 units, which are border and pad, so it needs no row of its
  // own.
  if (first_ > 0) {
    stroke(c, mid - 3, 3, mid, 0.5, k, 0xFF000000u);
    stroke(c, mid, 0.5, mid + 3, 3, k, 0xFF000000u);
  }
  if (first_ + shown < static_cast<int>(items.size())) {
    stroke(c, mid - 3, r.h - 3, mid, r.h - 0.5, k, 0xFF000000u);
    stroke(c, mid, r.h - 0.5, mid + 3, r.h - 3, k, 0xFF000000u);
  }
}

}  // namespace zorv::platform
