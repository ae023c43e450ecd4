// Until the slot files are built, there are no slots to offer.
#include "engine/system/save_slots.h"

namespace zorv::engine {

int slotMenu(Engine&, SlotMenuKind) { return -1; }
std::string slotLabel(Engine&, int slot) { return std::to_string(slot + 1); }
bool writeSlot(Engine&, int) { return false; }
bool readSlot(Engine&, int) { return false; }

}  // namespace zorv::engine
