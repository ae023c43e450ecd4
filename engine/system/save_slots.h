// The save slots: the slot menu the reader picks a slot in, and the writing and reading of a slot
// file ("save%d.dat") from the snapshot taken at the top of the current page.
#pragma once

#include "engine/core/commands.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/script/script_state.h"
#include "engine/system/save_game.h"
#include "engine/system/system_menu_state.h"

namespace zorv::engine {

struct Engine;

// Offers the slots in menu mode; the chosen slot's index (0 for slot 1), or -1 when the reader
// cancels (a right click).
int slotMenu(Engine& e, SlotMenuKind kind);

// The label the slot menu shows for slot index `slot` (its prefix and number), which the
// confirmation message names.
std::string slotLabel(Engine& e, int slot);

// Slot numbers run from 1. writeSlot writes the page-top snapshot (false, after telling the reader
// why, when the file cannot be written); readSlot rebuilds the engine from the file (false when there
// is nothing to load, or after telling the reader that the file cannot be read or is damaged).
bool writeSlot(Engine& e, int number);
bool readSlot(Engine& e, int number);

// The same for any slot file: the numbered ones stand in the game folder, the reader's own (quick
// and automatic) in its data folder. findSlotFile: the file's path, when it exists.
enum class SlotPlace { GameFolder, DataFolder };
bool writeSlotFile(Engine& e, const std::string& file, SlotPlace place);
bool readSlotFile(Engine& e, const std::string& file, SlotPlace place);
std::optional<std::string> findSlotFile(Engine& e, const std::string& file, SlotPlace place);

// "save%d.dat" of a slot number.
std::string slotFileName(int number);
// The bytes writeSlot writes: the page-top state in the slot file's format.
std::vector<uint8_t> savedGameBytes(Engine& e);
// Rebuilds the engine from the bytes of a slot file (what readSlot does once the file is read). Bytes
// that are not a whole saved game the engine can have written change nothing: false, with the
// reason in `why`.
bool loadSavedGame(Engine& e, std::span<const uint8_t> bytes, std::string* why = nullptr);

// `savenumber` (more than 20 slots is a script error: the menu has no label for them) and
// `savename` save title, load title, slot prefix.
void cmdSavenumber(Engine&, Operands&);
// The save slots a game may ask for.
std::optional<Refusal> saveSlotsRefused(size_t operand, int32_t value);
void cmdSavename(Engine&, Operands&);

// Rebuilds the engine from a saved state already judged whole (what a load does once its file is
// read): the sounds stop, the text window starts an empty page, the pictures, cursors and music come
// back, and the script goes on at the state's position with its stack.
void applySavedState(Engine& e, SavedGame game, ScriptSnapshot script);

// Refreshes the page-top copy of the state (after the scenario's own part).
void takePageSnapshot(Engine& e);

}  // namespace zorv::engine
