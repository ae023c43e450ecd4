#include "engine/text/waits.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/message_pump.h"
#include "engine/core/self_voicing.h"
#include "engine/graphics/effects.h"
#include "engine/graphics/image_loader.h"
#include "engine/graphics/layers.h"
#include "engine/graphics/sharp_screen.h"
#include "engine/media/sound_player.h"
#include "engine/text/text_texts.h"
#include "engine/text/text_window.h"

namespace zorv::engine {

using platform::kindBit;
using platform::Message;
using platform::MsgKind;

namespace {

constexpr platform::KindSet kStaleInput = kindBit(MsgKind::LButtonUp) | kindBit(MsgKind::Char);

bool due(uint32_t now, uint32_t deadline) { return static_cast<int32_t>(now - deadline) >= 0; }

// How often auto mode asks whether its voice has ended: the mixer's block, 10 ms.
constexpr uint32_t kVoicePollMs = 10;

// The click sounds are WAVE sounds like any other: one replaces the voice still sounding.
void playClickSound(Engine& e, const std::string& name) {
  if (name.empty() || e.reader.skipMode) return;
  playWave(e, name, false);
}

// The area a cursor takes: its cell and one pixel more each way.
InclusiveRect cursorArea(const TextState& t, const Surface& image) {
  return {t.cursorX, t.cursorY, t.cursorX + image.cellWidth(), t.cursorY + image.height};
}

void drawCursor(Engine& e, const Surface& image) {
  TextState& t = e.text;
  Surface& front = e.graphics.frontSurface;
  const int w = image.cellWidth() + 1, h = image.height + 1;
  front.copyFrom(t.cursorX, t.cursorY, w, h, t.saveUnder, 0, 0);
  restoreTwinPart(e, front, t.cursorX, t.cursorY, t.saveUnderTwin);
  image.drawTo(front, &kWholeScreen, t.cursorX, t.cursorY);
  enlargeChanged(e, front, t.cursorX, t.cursorY, t.saveUnder);
  presentRegion(e, front, cursorArea(t, image));
}

void restoreUnderCursor(Engine& e, const Surface& image) {
  TextState& t = e.text;
  e.graphics.frontSurface.copyFrom(t.cursorX, t.cursorY, image.cellWidth() + 1, image.height + 1, t.saveUnder, 0, 0);
  restoreTwinPart(e, e.graphics.frontSurface, t.cursorX, t.cursorY, t.saveUnderTwin);
  presentRegion(e, e.graphics.frontSurface, cursorArea(t, image));
}

// When the cursor's next cell is due (far ahead for a cursor that does not move).
uint32_t nextCellTime(const Surface& s, uint32_t now) {
  if (s.cells <= 1) return now + kWaitSliceMs;
  const bool listed = s.cellTime == -1 && static_cast<size_t>(s.cell) < s.cellTimes.size();
  const uint32_t shown = static_cast<uint32_t>(std::max(0, listed ? s.cellTimes[s.cell] : s.cellTime));
  return s.animStart + shown + 1;
}

// The wheel turned up in a text's wait opens the pages read before, through the system menu, which
// knows whether the game left the reader's menu on. Waits without a cursor (`click`) are the
// script's own screens, which the lookback would cover with the message window.
void lookBackFromWait(Engine& e) {
  if (e.text.selectedCursor != 0) e.hooks.systemMenu.call(e, EngineHooks::kWheelLookback);
}

}  // namespace

void selectCursor(Engine& e, int slot, int32_t penX, int32_t penY) {
  TextState& t = e.text;
  const CursorSlot& c = t.cursors[static_cast<size_t>(slot)];
  t.selectedCursor = slot + 1;
  // Far off the screen is as good as any farther: the cursor's area (its cell and one pixel more)
  // must stay a sum that fits.
  auto place = [](int32_t offset, int32_t pen) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{offset} + pen, -(int64_t{1} << 24), int64_t{1} << 24));
  };
  t.cursorX = place(c.offsetX, c.relative ? penX : 0);
  t.cursorY = place(c.offsetY, c.relative ? penY : 0);
}

void clickWait(Engine& e) {
  if (e.reader.warping) return;
  TextState& t = e.text;
  ReaderState& h = e.reader;
  auto& queue = e.platform.queue();
  auto& clock = e.platform.clock();
  pumpOneMessage(e);
  queue.removeAll(kStaleInput);
  h.clicked = h.rightClicked = false;
  // Read text is skipped up to a wait that only a click ends: the script's own screens.
  if (t.selectedCursor == 0 && h.readSkipping) stopSkipping(h);
  // Skip mode passes this wait at once: what it skipped is shown once a frame.
  showSkippedText(e, !h.skipMode);
  sayDrawnText(e);

  Surface* cursor = t.selectedCursor != 0 ? &t.cursors.edit(static_cast<size_t>(t.selectedCursor - 1)).image : nullptr;
  // A cursor without a visible cell (a missing file gives a blank picture) is not drawn at all.
  if (cursor && (cursor->empty() || cursor->cellWidth() <= 0)) cursor = nullptr;
  if (cursor) {
    t.saveUnder.create(cursor->cellWidth() + 1, cursor->height + 1);
    t.saveUnder.copyFrom(0, 0, t.saveUnder.width, t.saveUnder.height, e.graphics.frontSurface, t.cursorX, t.cursorY);
    saveTwinPart(e, e.graphics.frontSurface, t.cursorX, t.cursorY, t.saveUnder.width, t.saveUnder.height, t.saveUnderTwin);
    // A cursor of one cell never advances: it is drawn once, at the start.
    if (cursor->cells <= 1) drawCursor(e, *cursor);
  }
  // The screen beneath the cursor was drawn again: the cursor goes over what now lies there.
  auto cursorAgain = [&] {
    if (!cursor) return;
    t.saveUnder.copyFrom(0, 0, t.saveUnder.width, t.saveUnder.height, e.graphics.frontSurface, t.cursorX, t.cursorY);
    saveTwinPart(e, e.graphics.frontSurface, t.cursorX, t.cursorY, t.saveUnder.width, t.saveUnder.height, t.saveUnderTwin);
    drawCursor(e, *cursor);
  };
  const uint32_t t0 = clock.now();
  for (;;) {
    uint32_t now = clock.now();
    // Auto mode goes on once its time is out and a voice the script started has ended.
    const bool voice = h.autoMode && waveSounding(e);
    if (h.autoMode && !voice && due(now, t0 + static_cast<uint32_t>(t.automodeTime))) break;
    if (t.autoclickMs != 0 && due(now, t0 + static_cast<uint32_t>(t.autoclickMs))) break;

    uint32_t deadline = now + kWaitSliceMs;
    if (h.autoMode) deadline = std::min(deadline, t0 + static_cast<uint32_t>(t.automodeTime));
    // The end of a voice posts no message: look again after each block of sound.
    if (voice && due(now, t0 + static_cast<uint32_t>(t.automodeTime))) deadline = now + kVoicePollMs;
    if (t.autoclickMs != 0) deadline = std::min(deadline, t0 + static_cast<uint32_t>(t.autoclickMs));
    if (cursor) deadline = std::min(deadline, nextCellTime(*cursor, now));
    if (h.skipMode && t.autoclickMs == 0) deadline = now;
    Message m;
    pumpOneBefore(e, deadline, m);
    if (m.kind == MsgKind::MouseWheel && m.a > 0 && t.autoclickMs == 0) lookBackFromWait(e);
    if (servedReaderLoad(e)) return;

    if (t.autoclickMs == 0) {
      if (h.backAsked > 0 && t.selectedCursor != 0) {
        const int pages = h.backAsked;
        h.backAsked = 0;
        // Going back ends a skip, and what it skipped unseen is shown before the page goes.
        stopSkipping(h);
        showSkippedText(e, true);
        e.hooks.goBack.call(e, pages);
        if (e.script.loadPerformed) return;
      }
      if (h.clicked) {
        h.clicked = false;
        stopSaying(e);
        break;
      }
      if (h.skipMode) break;
      if (h.rightClicked) {
        h.rightClicked = false;
        e.hooks.systemMenu.call(e, -1);
        if (e.script.resetRequested || e.script.loadPerformed) return;
        // The menu rebuilt the screen from its layers, which hold no cursor.
        cursorAgain();
      }
      // A click ended skip mode here: this page is the one the reader reads.
      if (t.skipped.unshown) {
        showSkippedText(e, true);
        cursorAgain();
      }
    }
    if (h.reloadAsked) {
      e.hooks.reloadScenario.call(e);
      if (e.script.loadPerformed) return;
    }
    e.hooks.animateTick.call(e);
    if (cursor && cursor->cells > 1 && advanceCell(*cursor, clock.now())) drawCursor(e, *cursor);
  }
  playClickSound(e, t.selectedCursor == 2 ? t.pageSound : t.clickSound);
  if (cursor) restoreUnderCursor(e, *cursor);
  t.selectedCursor = 0;
}

void timedWait(Engine& e, int32_t ms, bool clickable) {
  if (e.reader.warping) return;
  auto& clock = e.platform.clock();
  e.platform.queue().removeAll(kStaleInput);
  showSkippedText(e, ms > 0);  // the reader looks at the screen for that long
  const uint32_t end = clock.now() + static_cast<uint32_t>(std::max(ms, 0));
  for (;;) {
    Message m;
    if (pumpOneBefore(e, end, m) && m.kind == MsgKind::LButtonUp && clickable) return;
    e.hooks.animateTick.call(e);
    if (due(clock.now(), end)) return;
  }
}

void resetWaits(Engine& e) {
  TextState& t = e.text;
  t.selectedCursor = 0;
  t.autoclickMs = 0;
  const std::string_view tags[2] = {texttext::kDefaultCursor0, texttext::kDefaultCursor1};
  for (size_t i = 0; i < 2; ++i) {
    CursorSlot& c = t.cursors.edit(i);
    c.imageName.clear();
    c.relative = true;
    c.offsetX = c.offsetY = 0;
    loadOptionalTag(e, c.image, tags[i]);
  }
}

}  // namespace zorv::engine
