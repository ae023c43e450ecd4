// The save slots: the slot menu the reader picks a slot in, and the writing and reading of a slot
// file ("save%d.dat") from the snapshot taken at the top of the current page.
#pragma once

#include <string>

namespace zorv::engine {

struct Engine;

enum class SlotMenuKind { Save, Load };

// Offers the slots in menu mode; the chosen slot's index (0 for slot 1), or -1 when the reader
// cancels (a right click).
int slotMenu(Engine& e, SlotMenuKind kind);

// The label the slot menu shows for slot index `slot` (its prefix and number), which the
// confirmation message names.
std::string slotLabel(Engine& e, int slot);

// Slot numbers run from 1. writeSlot writes the page-top snapshot (false, after telling the reader
// why, when the file cannot be written); readSlot rebuilds the engine from the file (false when there
// is nothing to load).
bool writeSlot(Engine& e, int number);
bool readSlot(Engine& e, int number);

}  // namespace zorv::engine
