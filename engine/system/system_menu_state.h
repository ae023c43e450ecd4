// The system menu's part of the system subsystem: what a right click does, the entries of the
// right-click menu, and the page put aside while a menu screen covers it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/revised.h"
#include "engine/graphics/surface.h"

namespace zorv::engine {

struct Engine;

// Which of the slot menus the reader is offered.
enum class SlotMenuKind { Save, Load };

// The system functions, numbered as scripts and the right-click menu name them.
enum class SystemFunction : int32_t { Lookback = 0, WindowErase = 1, Load = 2, Save = 3, Reset = 4, Skip = 5 };

// What a right click opens (`rmenu`, `rlookback`, `roff`; window erasing by default).
enum class RightClickMode : int32_t { Off = -2, Lookback = -1, WindowErase = 0, Menu = 1 };

// The right-click menu is shown by the choice list, so it holds at most as many entries as a choice.
// A fixed pool filled from the first slot by each `rmenu`; the texts of an earlier `rmenu` are
// replaced slot by slot, and the slots past the new count keep theirs unused until filled again.
inline constexpr int kRightMenuSlots = 50;
struct RightMenuEntry {
  std::string label;
  SystemFunction function = SystemFunction::WindowErase;
};

// The text layers of the page below a menu, with the window's two flags, so that a menu closed
// without leaving the page puts the page back exactly as it was.
struct SavedPage {
  std::vector<uint8_t> glyphAlpha;
  Surface colourLayer;
  bool shown = false, composed = false;
};

// The save slots as the save and load functions reach them: an empty entry is the slot files' own
// operation (save_slots.h); a test may stand in for any of them on the engine it runs.
struct SlotCalls {
  int (*menu)(Engine&, SlotMenuKind) = nullptr;
  std::string (*label)(Engine&, int slot) = nullptr;
  bool (*write)(Engine&, int number) = nullptr;
  bool (*read)(Engine&, int number) = nullptr;
};

struct SystemMenuState {
  // Set by the define block and kept over every reset; not part of a saved game.
  RightClickMode rightClickMode = RightClickMode::WindowErase;
  std::array<RightMenuEntry, kRightMenuSlots> entries;
  int32_t entryCount = 0;
  // `rmode`: 0 turns the right click off (systemcall still works). Reset to 1, and saved with a game.
  Revised<int32_t> rightClickEnabled{1};
  SavedPage page;
  SlotCalls slots;
  // `killmenu` runs again with the define block after every `definereset`, while the menu bar stays:
  // the removals already made to the bar are counted over the whole run, so that the repeated block
  // removes nothing more.
  int32_t menuKillsApplied = 0;  // kept over every start-up
  int32_t menuKillsThisRun = 0;  // the killmenu commands of this start-up's define block so far
};

}  // namespace zorv::engine
