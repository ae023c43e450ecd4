// The choices' part of the system subsystem: the choice list, its colours and sounds, and the menus'
// look that the item drawer takes in menu mode.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zorv::engine {

// A fixed pool of kChoiceSlots items; each use fills it from the first slot, so a slot's texts of the
// previous use are replaced when the slot is filled again. More items in one choice end the program.
inline constexpr int kChoiceSlots = 50;
struct ChoiceItem {
  std::string text;
  std::string label;  // empty for `selnum`
};

// The menus' geometry and tint, set by the define block and kept over every reset.
struct MenuLook {
  int32_t fontW = 26, fontH = 26;
  int32_t pitchX = 26, pitchY = 28;
  int32_t bold = 0, shadow = 0;
  uint32_t tint = 0x999999;
};

struct ChoiceState {
  std::array<ChoiceItem, kChoiceSlots> items;
  int32_t count = 0;

  uint32_t selectOn = 0xFFFFFF, selectOff = 0xAAAAAA;
  uint32_t menuOn = 0xFFFFFF, menuOff = 0xAAAAAA, menuDisabled = 0x555599;
  std::string selectEnter, selectMove, selectDecide;
  std::string menuOpen, menuCancel, menuMove, menuDecide, menuRefuse, menuYes, menuNo;
  MenuLook menu;

  // True while the system menu runs: the choice list and the item drawer work in menu mode.
  bool menuMode = false;
  // Cleared before each menu screen; the first item drawn in menu mode then lays the tinted backdrop.
  bool backdropDrawn = false;
};

}  // namespace zorv::engine
