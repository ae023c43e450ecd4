/*
 * Fills program slots and finds strings in them, cutting both the copy and the search at the end
 * of one slot.
 */
#include "player/vm/program_image.h"

#include <algorithm>

namespace zorv::player {

void ProgramImage::load(int slot, std::span<const uint8_t> program) {
  if (program.empty()) return;
  uint8_t* start = bytes_.data() + static_cast<size_t>(slot) * kSlotBytes;
  size_t n = std::min(program.size(), kSlotBytes);
  std::memcpy(start, program.data(), n);
  std::memset(start + n, 0, kSlotBytes - n);
}

bool ProgramImage::stringAt(size_t byteOffset, std::string_view& out) const {
  if (byteOffset >= kImageBytes) return false;
  // Offset 70000 lies in slot 1, so the search ends at 131072, where slot 2 starts.
  size_t slotEnd = (byteOffset / kSlotBytes + 1) * kSlotBytes;
  const uint8_t* s = bytes_.data() + byteOffset;
  const void* nul = std::memchr(s, 0, slotEnd - byteOffset);
  if (nul == nullptr) return false;
  out = std::string_view(reinterpret_cast<const char*>(s), static_cast<const uint8_t*>(nul) - s);
  return true;
}

}  // namespace zorv::player
