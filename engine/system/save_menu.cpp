// The slot menu: a title and one line per slot, centred over the tinted screen in the menus' look.
// A slot line names the slot and, when its file exists, the day and time it was saved; in the load
// menu a slot without a file cannot be taken (it is drawn in the disabled colour and refuses with
// its sound).
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "common/sjis.h"
#include "engine/core/engine.h"
#include "engine/core/message_pump.h"
#include "engine/media/sound_player.h"
#include "engine/system/choice_list.h"
#include "engine/system/save_folder.h"
#include "engine/system/save_slots.h"
#include "engine/system/save_texts.h"

namespace zorv::engine {

using platform::kindBit;
using platform::Message;
using platform::MsgKind;

namespace {

void playMenuSound(Engine& e, const std::string& name) {
  if (!name.empty()) playWave(e, name, false);
}

// Half-width digits and blanks of a date become full-width, so that every label has the same width.
std::string fullWidthDate(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    const auto b = static_cast<uint8_t>(s[i]);
    // The pair is copied whole: a trail byte such as 0x83, looked at alone, would pass for a lead
    // byte and swallow the digit after it. A lead byte with nothing behind it is copied as it is.
    if (isLeadByte(b) && i + 1 < s.size()) {
      out.append(s.substr(i, 2));
      ++i;
    } else if (b >= '0' && b <= '9') {
      out.append(fullWidthDigit(b - '0'));
    } else if (b == ' ') {
      out.append(savetext::kFullWidthSpace);
    } else {
      out.push_back(static_cast<char>(b));
    }
  }
  return out;
}

// The modification time of the slot's file in local time; nothing when it has no file.
std::optional<std::string> savedWhen(Engine& e, int number) {
  std::optional<std::string> path = findOwnFile(e, slotFileName(number));
  struct stat st{};
  // A failed stat or time conversion counts as no file, so the load menu refuses such a slot.
  if (!path || ::stat(path->c_str(), &st) != 0) return std::nullopt;
  struct tm t{};
  const time_t when = st.st_mtime;
  if (::localtime_r(&when, &t) == nullptr) return std::nullopt;
  char text[64];
  std::snprintf(text, sizeof text, savetext::kDateFormat, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min);
  return fullWidthDate(text);
}

uint32_t rgbOf(const Rgb& c) { return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b; }

// One showing of the menu, run while menu mode is on. run() fills labels_ and saved_ in step,
// index i standing for file number i + 1, and sets the geometry that draw and hitAt depend on
// before either is used.
class SlotMenu {
 public:
  SlotMenu(Engine& e, SlotMenuKind kind) : e_(e), c_(e.system.choices), saving_(kind == SlotMenuKind::Save) {}
  int run();

 private:
  int32_t count() const { return static_cast<int32_t>(labels_.size()); }
  // Empty slots have the disabled colour in the save menu too, although they can be taken there.
  uint32_t colourOf(int32_t i) const { return saved_[static_cast<size_t>(i)] ? c_.menuOff : c_.menuDisabled; }
  void draw(int32_t i, uint32_t colour);
  int32_t hitAt(int32_t x, int32_t y) const;
  void highlight(int32_t i);

  Engine& e_;
  ChoiceState& c_;
  bool saving_;
  std::vector<std::string> labels_;
  std::vector<bool> saved_;
  int32_t left_ = 0, right_ = 0, top_ = 0, pitchY_ = 0;
  int32_t highlighted_ = -1;
};

void SlotMenu::draw(int32_t i, uint32_t colour) {
  // drawItem reads negative values as pixels and zero as a cell, which is why run() keeps left_
  // and top_ at 1 or more. It advances both arguments, so they are copies.
  int32_t col = -left_, row = -(top_ + i * pitchY_);
  drawItem(e_, labels_[static_cast<size_t>(i)], col, row, colour);
}

// Rows are half-open, so neighbours never share a pixel: with top_ 212 and a pitch of 28, y 239 is
// slot 0 and y 240 is slot 1. Gives -1 outside the lines.
int32_t SlotMenu::hitAt(int32_t x, int32_t y) const {
  if (x < left_ || x > right_) return -1;
  for (int32_t i = 0; i < count(); ++i) {
    const int64_t top = top_ + static_cast<int64_t>(i) * pitchY_;
    if (y >= top && y < top + pitchY_) return i;
  }
  return -1;
}

void SlotMenu::highlight(int32_t i) {
  // Moving the pointer within one line neither redraws it nor repeats the sound.
  if (i == highlighted_) return;
  if (highlighted_ != -1) draw(highlighted_, colourOf(highlighted_));
  highlighted_ = i;
  if (i == -1) return;
  playMenuSound(e_, c_.menuMove);
  draw(i, c_.menuOn);
}

int SlotMenu::run() {
  const SaveState& s = e_.system.saves;
  const int32_t n = std::clamp(s.slotCount, 0, kMaxSlots);
  for (int32_t i = 0; i < n; ++i) {
    std::optional<std::string> when = savedWhen(e_, i + 1);
    labels_.push_back(slotLabel(e_, i) + std::string(savetext::kFullWidthSpace) +
                      when.value_or(std::string(savetext::kNoDate)));
    saved_.push_back(when.has_value());
  }
  const int64_t pitchX = c_.menu.pitchX;
  pitchY_ = c_.menu.pitchY;
  playMenuSound(e_, c_.menuOpen);
  c_.backdropDrawn = false;

  const std::string& title = saving_ ? s.saveTitle : s.loadTitle;
  const int64_t titleHalf = static_cast<int64_t>(title.size()) * pitchX / 4;
  int32_t col = static_cast<int32_t>(-std::max<int64_t>(1, 320 - titleHalf));
  int32_t row = static_cast<int32_t>(-std::max<int64_t>(1, 240 - static_cast<int64_t>(n / 2 + 1) * pitchY_));
  drawItem(e_, title, col, row, rgbOf(e_.text.window->textColour));

  const int64_t labelHalf = labels_.empty() ? 0 : static_cast<int64_t>(labels_[0].size()) * pitchX / 4;
  left_ = static_cast<int32_t>(std::max<int64_t>(1, 320 - labelHalf));
  right_ = static_cast<int32_t>(320 + labelHalf);
  top_ = static_cast<int32_t>(std::max<int64_t>(1, 240 - static_cast<int64_t>(n / 2 - 1) * pitchY_));
  for (int32_t i = 0; i < count(); ++i) draw(i, colourOf(i));

  ReaderState& h = e_.reader;
  auto& queue = e_.platform.queue();
  queue.removeAll(kindBit(MsgKind::LButtonUp) | kindBit(MsgKind::Char));
  h.clicked = h.rightClicked = false;
  // No move is posted: a slot lights only when the pointer moves, though a release over a slot takes
  // it at once.
  for (;;) {
    Message m;
    if (!pumpOneBefore(e_, e_.platform.clock().now() + kWaitSliceMs, m)) continue;
    if (m.kind == MsgKind::MouseMove) highlight(hitAt(m.a, m.b));
    if (h.clicked) {
      h.clicked = false;
      const int32_t i = m.kind == MsgKind::LButtonUp ? hitAt(m.a, m.b) : highlighted_;
      if (i == -1) continue;
      if (saving_ || saved_[static_cast<size_t>(i)]) {
        playMenuSound(e_, c_.menuDecide);
        highlighted_ = -1;
        draw(i, colourOf(i));
        return i;
      }
      playMenuSound(e_, c_.menuRefuse);
    }
    if (h.rightClicked) {
      h.rightClicked = false;
      if (!c_.menuCancel.empty()) {
        if (highlighted_ != -1) draw(highlighted_, colourOf(highlighted_));
        playMenuSound(e_, c_.menuCancel);
      }
      return -1;
    }
  }
}

}  // namespace

// `slot` is 0-based, the number shown is one higher. With 12 slots, slot 2 gets a blank before its
// 3 so that it lines up with 10 to 12; with 9 or fewer there is no blank.
std::string slotLabel(Engine& e, int slot) {
  const int32_t number = slot + 1;
  std::string label = e.system.saves.prefix;
  if (e.system.saves.slotCount > 9 && number <= 9) label += savetext::kFullWidthSpace;
  label += fullWidthNumber(number);
  return label;
}

int slotMenu(Engine& e, SlotMenuKind kind) {
  ChoiceState& c = e.system.choices;
  // The former mode is put back rather than cleared, so a caller already in menu mode stays in it.
  const bool wasMenu = c.menuMode;
  c.menuMode = true;
  const int chosen = SlotMenu(e, kind).run();
  c.menuMode = wasMenu;
  return chosen;
}

}  // namespace zorv::engine
