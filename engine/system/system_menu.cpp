#include "engine/system/system_menu.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/error_box.h"
#include "engine/core/menu_ids.h"
#include "engine/core/message_pump.h"
#include "engine/graphics/effects.h"
#include "engine/graphics/layers.h"
#include "engine/media/sound_player.h"
#include "engine/script/statement_loop.h"
#include "engine/system/choice_list.h"
#include "engine/system/reader_slots.h"
#include "engine/system/save_slots.h"
#include "engine/system/system_menu_texts.h"

namespace zorv::engine {

using platform::Message;
using platform::MsgKind;

namespace {

void playMenuSound(Engine& e, const std::string& name) {
  if (!name.empty()) playWave(e, name, false);
}

uint32_t packed(Rgb c) { return uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b; }

// A screen position as the item drawer takes it (a negated pixel). Menus drawn with a large pitch
// would put the position at or left of the screen's edge, where 0 or a positive number would mean a
// cell of the message window instead: the first pixel row or column is the least a position gets.
int32_t pixelAt(int64_t v) { return -static_cast<int32_t>(std::clamp<int64_t>(v, 1, 1 << 20)); }

void clearTextLayers(Engine& e) {
  TextState& t = e.text;
  std::fill(t.glyphAlpha.begin(), t.glyphAlpha.end(), uint8_t{0});
  for (int y = 0; y < t.colourLayer.height; ++y)
    std::fill_n(t.colourLayer.rowFromTop(y), static_cast<size_t>(t.colourLayer.width) * 3, uint8_t{0});
}

void savePage(Engine& e) {
  SavedPage& p = e.system.systemMenu.page;
  const TextState& t = e.text;
  p.glyphAlpha = t.glyphAlpha;
  p.colourLayer.create(t.colourLayer.width, t.colourLayer.height);
  p.colourLayer.copyFrom(0, 0, t.colourLayer.width, t.colourLayer.height, t.colourLayer, 0, 0);
  p.shown = t.window->shown;
  p.composed = t.window->composed;
}

// The page as it was when the menu opened, recomposed and shown at once.
void restorePage(Engine& e) {
  const SavedPage& p = e.system.systemMenu.page;
  TextState& t = e.text;
  if (p.glyphAlpha.size() == t.glyphAlpha.size()) t.glyphAlpha = p.glyphAlpha;
  if (p.colourLayer.width == t.colourLayer.width && p.colourLayer.height == t.colourLayer.height)
    t.colourLayer.copyFrom(0, 0, p.colourLayer.width, p.colourLayer.height, p.colourLayer, 0, 0);
  t.window.edit().composed = p.composed;
  compose(e, kWholeScreen);
  runEffect(e, 1, 0, "", kWholeScreen);
  // The recomposition marks a composed window shown; a window that was hidden stays hidden.
  t.window.edit().shown = p.shown;
}

void runWindowEffect(Engine& e) {
  const EffectSlot slot = e.graphics.screen->windowEffect;  // a copy: the mask is loaded while the slot stays
  runEffect(e, slot.kind, slot.duration, slot.mask, kWholeScreen);
}

// A fresh menu screen: the next item drawn lays the tinted backdrop over a page without text.
void newMenuScreen(Engine& e) {
  e.system.choices.backdropDrawn = false;
  clearTextLayers(e);
}

// The right-click menu's entries offered; the function chosen, or -1 when the reader cancelled.
int32_t chooseFromRightMenu(Engine& e) {
  const SystemMenuState& s = e.system.systemMenu;
  std::vector<std::string> labels;
  labels.reserve(static_cast<size_t>(s.entryCount));
  for (int32_t i = 0; i < s.entryCount; ++i) labels.push_back(s.entries[static_cast<size_t>(i)].label);
  newMenuScreen(e);
  const int32_t chosen = chooseItem(e, labels, 0, 0);
  if (chosen < 0) return -1;
  return static_cast<int32_t>(s.entries[static_cast<size_t>(chosen)].function);
}

// Save or load through the slot menu, each slot confirmed; a cancelled slot menu returns to the page.
void slotFunction(Engine& e, SlotMenuKind kind) {
  const char* question = kind == SlotMenuKind::Save ? menutext::kConfirmSave : menutext::kConfirmLoad;
  SlotCalls slots = e.system.systemMenu.slots;
  if (!slots.menu) slots.menu = slotMenu;
  if (!slots.label) slots.label = slotLabel;
  if (!slots.write) slots.write = writeSlot;
  if (!slots.read) slots.read = readSlot;
  for (;;) {
    newMenuScreen(e);
    const int slot = slots.menu(e, kind);
    if (slot < 0) break;
    const std::string message = formatMessage(question, slots.label(e, slot).c_str());
    newMenuScreen(e);
    if (confirm(e, message) != 1) continue;
    if (kind == SlotMenuKind::Save) {
      slots.write(e, slot + 1);
      break;
    }
    // A slot that could not be read leaves the game as it was: nothing was loaded.
    if (slots.read(e, slot + 1)) {
      noteLoadPerformed(e);
      return;
    }
    break;
  }
  restorePage(e);
}

// True when the reader confirmed: the music is stopped and the reset asked for.
bool resetFunction(Engine& e) {
  newMenuScreen(e);
  if (confirm(e, menutext::kConfirmReset) != 1) return false;
  endLoops(e);
  runHooks(e, e.hooks.stopMedia);
  requestReset(e);
  return true;
}

void lookbackFunction(Engine& e) {
  restorePage(e);
  if (!e.hooks.showLookback.call(e)) restorePage(e);
}

// The functions of the menu (fromMenu) or of `systemcall`, after the page was put aside.
void runFunctions(Engine& e, int32_t code, bool fromMenu) {
  for (;;) {
    if (fromMenu) {
      code = chooseFromRightMenu(e);
      if (code < 0) {
        restorePage(e);
        return;
      }
    }
    switch (static_cast<SystemFunction>(code)) {
      case SystemFunction::WindowErase:
        restorePage(e);
        windowErase(e);
        return;
      case SystemFunction::Lookback:
        lookbackFunction(e);
        return;
      case SystemFunction::Skip:
        // Through the menu bar's own command, so that skipping starts exactly as the reader's does.
        e.platform.queue().dispatch({MsgKind::Command, menu::kSkipToChoice, 0});
        restorePage(e);
        return;
      case SystemFunction::Save:
        slotFunction(e, SlotMenuKind::Save);
        return;
      case SystemFunction::Load:
        slotFunction(e, SlotMenuKind::Load);
        return;
      case SystemFunction::Reset:
        if (resetFunction(e)) return;
        // No: the right-click menu again, over the same page; from a script, back to the page.
        if (!fromMenu) {
          restorePage(e);
          return;
        }
        continue;
    }
    restorePage(e);  // no other code reaches here: `rmenu` and `systemcall` accept only the six
    return;
  }
}

// The yes/no box of one question.
class YesNo {
 public:
  YesNo(Engine& e, std::string_view message) : e_(e), c_(e.system.choices), m_(c_.menu), message_(message) {}

  int32_t run();

 private:
  int64_t left(int32_t button) const {
    return button == 0 ? 320 - 4 * static_cast<int64_t>(m_.pitchX) : 320 + 2 * static_cast<int64_t>(m_.pitchX);
  }
  void draw(int32_t button, uint32_t colour) {
    int32_t col = pixelAt(left(button));
    int32_t row = pixelAt(240 + static_cast<int64_t>(m_.pitchY));
    drawItem(e_, button == 0 ? menutext::kYes : menutext::kNo, col, row, colour);
  }
  int32_t hitAt(int32_t x, int32_t y) const {
    const int64_t top = 240 + static_cast<int64_t>(m_.pitchY);
    if (y < top || y >= top + m_.pitchY) return -1;
    for (int32_t b = 0; b < 2; ++b)
      if (x >= left(b) && x < left(b) + 3 * static_cast<int64_t>(m_.pitchX)) return b;
    return -1;
  }
  void highlight(int32_t b) {
    if (b == highlighted_) return;
    if (highlighted_ != -1) draw(highlighted_, c_.menuOff);
    highlighted_ = b;
    if (b == -1) return;
    playMenuSound(e_, c_.menuMove);
    draw(b, c_.menuOn);
  }

  Engine& e_;
  ChoiceState& c_;
  const MenuLook& m_;
  std::string_view message_;
  int32_t highlighted_ = -1;
};

int32_t YesNo::run() {
  ReaderState& h = e_.reader;
  TextWindow& w = e_.text.window.edit();
  stopSkipping(h);
  w.composed = w.shown = true;
  playMenuSound(e_, c_.menuOpen);
  int32_t col = pixelAt(320 - static_cast<int64_t>(message_.size()) * m_.pitchX / 4);
  int32_t row = pixelAt(240 - static_cast<int64_t>(m_.pitchY));
  drawItem(e_, message_, col, row, packed(w.textColour));
  draw(0, c_.menuOff);
  draw(1, c_.menuOff);

  // A click or right click from before the box opened answers nothing.
  h.clicked = h.rightClicked = false;
  for (;;) {
    Message m;
    if (!pumpOneBefore(e_, e_.platform.clock().now() + kWaitSliceMs, m)) continue;
    if (m.kind == MsgKind::MouseMove) {
      highlight(hitAt(m.a, m.b));
    } else if (m.kind == MsgKind::KeyDown) {
      // As in the choice list: the next button (the first from none) or the previous (the last).
      if (m.a == platform::key::Right || m.a == platform::key::Down) highlight(highlighted_ == -1 ? 0 : 1 - highlighted_);
      if (m.a == platform::key::Left || m.a == platform::key::Up) highlight(highlighted_ == -1 ? 1 : 1 - highlighted_);
    }
    if (h.clicked) {
      h.clicked = false;
      if (highlighted_ != -1) {
        const int32_t taken = highlighted_;
        playMenuSound(e_, taken == 0 ? c_.menuYes : c_.menuNo);
        draw(taken, c_.menuOff);
        return taken == 0 ? 1 : 0;
      }
    }
    if (h.rightClicked) {
      h.rightClicked = false;
      if (!c_.menuCancel.empty()) {
        if (highlighted_ != -1) draw(highlighted_, c_.menuOff);
        playMenuSound(e_, c_.menuCancel);
      }
      return -1;
    }
  }
}

// Clears the busy flag however the menu ends (an error box ends the program from inside it).
struct Busy {
  explicit Busy(ChoiceState& c) : c_(c) { c_.menuMode = true; }
  ~Busy() { c_.menuMode = false; }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;
  ChoiceState& c_;
};

}  // namespace

void systemMenu(Engine& e, int selector) {
  SystemMenuState& s = e.system.systemMenu;
  // The reader's own load does not depend on the menu the game gives the right click; inside a menu
  // it waits until the page is back.
  if (selector == EngineHooks::kReaderLoad) {
    if (!e.system.choices.menuMode) serveReaderLoad(e);
    return;
  }
  const bool rightClick = selector == EngineHooks::kRightClick;
  const bool wheel = selector == EngineHooks::kWheelLookback;
  // The wheel is the reader's own way into the lookback: where the game turned the menu off, it
  // reaches nothing a right click could not.
  const bool shut = s.rightClickMode == RightClickMode::Off || *s.rightClickEnabled == 0 || e.text.rightClickShut;
  if ((rightClick || wheel) && shut) return;
  if (!rightClick && !wheel && (selector < 0 || selector > static_cast<int>(SystemFunction::Skip))) return;
  if (e.system.choices.menuMode) return;
  Busy busy(e.system.choices);

  if (wheel) {
    e.hooks.showLookback.call(e);
    return;
  }

  // The lookback mode is what a right click opens; a script's own call still gets its function.
  if (rightClick && s.rightClickMode == RightClickMode::Lookback) {
    e.hooks.showLookback.call(e);
    return;
  }
  if (rightClick && s.rightClickMode != RightClickMode::Menu) {
    if (e.text.window->shown) windowErase(e);
    return;
  }
  savePage(e);
  e.system.choices.backdropDrawn = false;
  e.text.window.edit().shown = false;
  runFunctions(e, selector, rightClick);
}

void windowErase(Engine& e) {
  ReaderState& h = e.reader;
  TextWindow& w = e.text.window.edit();
  const bool composed = w.composed;
  w.composed = false;
  compose(e, kWholeScreen);
  runWindowEffect(e);
  h.clicked = h.rightClicked = false;
  while (!h.clicked && !h.rightClicked) {
    Message m;
    pumpOneBefore(e, e.platform.clock().now() + kWaitSliceMs, m);
    if (h.clicked || h.rightClicked) break;
    e.hooks.animateTick.call(e);
  }
  h.clicked = h.rightClicked = false;
  w.composed = composed;
  compose(e, kWholeScreen);
  runWindowEffect(e);
}

int32_t confirm(Engine& e, std::string_view message) { return YesNo(e, message).run(); }

void resetSystemMenu(Engine& e) { e.system.systemMenu.rightClickEnabled.edit() = 1; }

// The slots stay as they are reached.
void startSystemMenu(Engine& e) {
  SystemMenuState& s = e.system.systemMenu;
  const SlotCalls slots = s.slots;
  const int32_t kills = s.menuKillsApplied;
  s = SystemMenuState{};
  s.slots = slots;
  s.menuKillsApplied = kills;
}

}  // namespace zorv::engine
