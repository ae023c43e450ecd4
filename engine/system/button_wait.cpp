/*
 * Two blocking loops over the reader's input, one for picture buttons and one for text links. Each
 * turns pointer and key messages into a single highlighted index, and a click returns that entry's
 * number. Highlights are drawn on the front surface only: the button loop takes them off again
 * from the composed picture, the link loop from a snapshot it makes as it starts. A load ends
 * either loop with -1, and during a warp both answer at once with the first entry, or 0 when there
 * is none.
 */
#include "engine/system/button_wait.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/message_pump.h"
#include "engine/core/self_voicing.h"
#include "engine/graphics/effects.h"
#include "engine/graphics/layers.h"
#include "engine/graphics/sharp_screen.h"
#include "engine/text/text_window.h"

namespace zorv::engine {

using platform::kindBit;
using platform::Message;
using platform::MsgKind;

namespace {

constexpr platform::KindSet kStaleInput = kindBit(MsgKind::LButtonUp) | kindBit(MsgKind::Char);

// Common start of both waits. Queued mouse releases and characters are dropped and both click
// flags cleared, so input from before the wait cannot answer it.
void startWait(Engine& e) {
  ReaderState& h = e.reader;
  stopSkipping(h);
  showSkippedText(e, true);
  e.platform.queue().removeAll(kStaleInput);
  h.clicked = h.rightClicked = false;
  sayDrawnText(e);
}

void present(Engine& e, InclusiveRect r) {
  if (clipToScreen(r)) presentRegion(e, e.graphics.frontSurface, r);
}

// Tab and Shift+Tab over `count` entries in table order; Shift is followed by its own key messages.
// The arrows step the same way (Down and Right forwards, Up and Left back), for a game pad's D-pad
// and stick, which have no Tab.
class TabOrder {
 public:
  // The entry to highlight after message m, or -2 when m does not move the highlight.
  int32_t next(const Message& m, int32_t current, int32_t count) {
    namespace key = platform::key;
    // Shift is followed before the key-down test below, since its release arrives as a KeyUp;
    // tested later, the release would be missed and Tab would keep stepping backwards.
    if (m.a == key::Shift) shift_ = m.kind == MsgKind::KeyDown;
    if (m.kind != MsgKind::KeyDown || count <= 0) return -2;
    bool back;
    if (m.a == key::Tab) back = shift_;
    else if (m.a == key::Down || m.a == key::Right) back = false;
    else if (m.a == key::Up || m.a == key::Left) back = true;
    else return -2;
    // With nothing highlighted the step enters at an end. Otherwise it wraps, and adding `count`
    // first keeps the dividend from going negative: of 3 entries, back from 0 gives (0 + 3 - 1) %
    // 3 = 2, forwards from 2 gives 0.
    if (current == -1) return back ? count - 1 : 0;
    return back ? (current + count - 1) % count : (current + 1) % count;
  }

 private:
  bool shift_ = false;
};

bool isKey(const Message& m) { return m.kind == MsgKind::KeyDown || m.kind == MsgKind::KeyUp; }

// A picture button has no text of its own: it is said by its number.
void sayButton(Engine& e, int32_t number) {
  constexpr std::string_view kButton = "\x83\x7b\x83\x5e\x83\x93";  // ボタン
  sayFocus(e, std::string(kButton) + " " + std::to_string(number));
}

}  // namespace

int32_t buttonWait(Engine& e) {
  ReaderState& h = e.reader;
  ButtonState& b = e.system.buttons;
  // No reader on a warp's way: the first button is taken (a title screen's first is its start).
  if (h.warping) return b.count > 0 ? b.entries[0].number : 0;
  Surface& front = e.graphics.frontSurface;
  hideWindow(e);
  startWait(e);
  // A move to the present pointer position, so that a button already under the pointer lights up
  // without the mouse being touched.
  e.platform.queue().post({MsgKind::MouseMove, h.mouseX, h.mouseY});
  int32_t hovered = -1;
  TabOrder tabs;
  // Pointer and keys both change the highlight through here. The old button is restored before the
  // new one is drawn; the other way round, overlapping buttons would lose part of the new
  // highlight.
  auto hover = [&](int32_t hit) {
    if (hit == hovered) return;
    if (hovered != -1) {
      const ButtonEntry& old = b.entries[static_cast<size_t>(hovered)];
      front.copyFrom(old.x, old.y, old.w, old.h, e.graphics.composeSurface, old.x, old.y);
      copyTwin(e, front, old.x, old.y, old.w, old.h, e.graphics.composeSurface, old.x, old.y);
      present(e, {old.x, old.y, old.x2, old.y2});
    }
    hovered = hit;
    if (hit == -1) return;
    const ButtonEntry& now = b.entries[static_cast<size_t>(hit)];
    sayButton(e, now.number);
    // Without a button image the entry is still highlighted, spoken and taken by a click; only the
    // drawing is left out.
    if (!b.picture.empty()) {
      front.copyFrom(now.x, now.y, now.w, now.h, b.picture, now.srcX, now.srcY);
      copyTwin(e, front, now.x, now.y, now.w, now.h, b.picture, now.srcX, now.srcY);
    }
    present(e, {now.x, now.y, now.x2, now.y2});
  };
  for (;;) {
    Message m;
    if (pumpOneBefore(e, e.platform.clock().now() + kWaitSliceMs, m)) {
      if (m.kind == MsgKind::MouseMove) {
        int32_t hit = -1;
        for (int32_t i = 0; i < b.count; ++i) {
          const ButtonEntry& k = b.entries[static_cast<size_t>(i)];
          // Both corners are inclusive: x = 100 and w = 50 give x2 = 149, so 149 hits and 150
          // misses.
          if (k.x <= m.a && m.a <= k.x2 && k.y <= m.b && m.b <= k.y2) hit = i;  // the later one wins
        }
        hover(hit);
      } else if (isKey(m)) {
        if (const int32_t to = tabs.next(m, hovered, b.count); to != -2) hover(to);
      }
    }
    if (h.clicked) {
      h.clicked = false;
      stopSaying(e);
      // The highlighted entry counts, not the place of the click, so a button reached by keys is
      // taken wherever the pointer is.
      return hovered == -1 ? 0 : b.entries[static_cast<size_t>(hovered)].number;
    }
    if (h.rightClicked) {
      h.rightClicked = false;
      front.copyFrom(0, 0, kScreenWidth, kScreenHeight, e.graphics.composeSurface, 0, 0);
      copyTwin(e, front, 0, 0, kScreenWidth, kScreenHeight, e.graphics.composeSurface, 0, 0);
      present(e, kWholeScreen);
      return -1;
    }
    // The same -1 as a right click; the command tells them apart with giveWayAfterWait before it
    // stores the result.
    if (servedReaderLoad(e)) return -1;
    e.hooks.animateTick.call(e);
  }
}

int32_t linkWait(Engine& e) {
  ReaderState& h = e.reader;
  TextState& t = e.text;
  // Returns before `saveUnder` is touched, so a warp leaves the button image as it was.
  if (h.warping) return t.linkCount > 0 ? t.links[0].number : 0;
  Surface& front = e.graphics.frontSurface;
  Surface& saveUnder = e.system.buttons.picture;
  startWait(e);
  // Copied after startWait has brought up skipped text and before the first underline, so
  // restoring from it removes the underline and nothing else.
  saveUnder.create(kScreenWidth, kScreenHeight);
  saveUnder.copyFrom(0, 0, kScreenWidth, kScreenHeight, front, 0, 0);
  Surface saveUnderTwin;
  saveTwinPart(e, front, 0, 0, kScreenWidth, kScreenHeight, saveUnderTwin);
  e.platform.queue().post({MsgKind::MouseMove, h.mouseX, h.mouseY});
  // Pointer and key steps both use this capped count, which keeps their indices below kLinkSlots.
  const int32_t count = std::min(t.linkCount, kLinkSlots);
  const int32_t pitchY = t.window->pitchY;
  int32_t hovered = -1;
  TabOrder tabs;
  auto hover = [&](int32_t hit) {
    if (hit == hovered) return;
    if (hovered != -1) {
      const LinkRegion& old = t.links[static_cast<size_t>(hovered)];
      // A link broken over two lines ends left of its start: it has no area to restore or underline.
      if (old.endX > old.startX) {
        front.copyFrom(old.startX, old.y, old.endX - old.startX, pitchY, saveUnder, old.startX, old.y);
        restoreTwinRect(e, front, old.startX, old.y, old.endX - old.startX, pitchY, saveUnderTwin);
        present(e, {old.startX, old.y, old.endX - 1, old.y + pitchY - 1});
      }
    }
    hovered = hit;
    if (hit != -1) {
      const LinkRegion& link = t.links[static_cast<size_t>(hit)];
      if (link.text.empty()) sayButton(e, link.number);
      else sayFocus(e, link.text);
    }
    // A link without width can still be reached by keys and is spoken above, but gets no
    // underline.
    if (hit == -1 || t.links[static_cast<size_t>(hit)].endX - 1 <= t.links[static_cast<size_t>(hit)].startX) return;
    const LinkRegion& now = t.links[static_cast<size_t>(hit)];
    const Rgb c = t.window->linkColour;
    const int32_t line = now.y + pitchY - 2;
    // The right edge is exclusive here and inclusive in the two calls below: startX 40, endX 64, y
    // 100 and pitchY 30 fill pixels 40 to 62 of row 128. That row lies inside the strip restored
    // later, 100 to 129. Red goes into the low byte of the colour.
    front.fill(now.startX, line, now.endX - 1, line + 1, uint32_t{c.r} | uint32_t{c.g} << 8 | uint32_t{c.b} << 16);
    enlargeTwin(e, front, {now.startX, line, now.endX - 2, line});
    present(e, {now.startX, line, now.endX - 2, line});
  };
  for (;;) {
    Message m;
    if (pumpOneBefore(e, e.platform.clock().now() + kWaitSliceMs, m)) {
      if (m.kind == MsgKind::MouseMove) {
        int32_t hit = -1;
        for (int32_t i = 0; i < count; ++i) {
          const LinkRegion& l = t.links[static_cast<size_t>(i)];
          if (l.startX <= m.a && m.a <= l.endX - 1 && l.y <= m.b && m.b <= l.y + pitchY - 1) hit = i;
        }
        hover(hit);
      } else if (isKey(m)) {
        if (const int32_t to = tabs.next(m, hovered, count); to != -2) hover(to);
      }
    }
    if (h.clicked) {
      h.clicked = false;
      // A click with no link highlighted is used up and the wait goes on.
      if (hovered != -1) {
        stopSaying(e);
        // The whole screen is composed and shown again, which takes the underline off, so the
        // snapshot is no longer needed.
        compose(e, kWholeScreen);
        runEffect(e, 1, 0, "", kWholeScreen);
        saveUnder.release();
        const LinkRegion& taken = t.links[static_cast<size_t>(hovered)];
        // Taken links are noted only when a coverage file is set, and a warp's choice, returned at
        // the top, is not among them.
        if (!e.script.coverageFile.empty()) e.script.linksTaken.insert({taken.at, taken.number});
        return taken.number;
      }
    }
    h.rightClicked = false;  // neither a right click nor a click elsewhere ends it
    if (servedReaderLoad(e)) {
      saveUnder.release();
      return -1;
    }
    e.hooks.animateTick.call(e);
  }
}

}  // namespace zorv::engine
