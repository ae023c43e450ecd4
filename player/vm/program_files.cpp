/*
 * Supplies program bytes from the game folder or from a map in memory, where a name must match
 * byte for byte.
 */
#include "player/vm/program_files.h"

#include <algorithm>

#include "platform/game_files.h"

namespace zorv::player {

long DiskProgramFiles::read(std::string_view sjisName, std::span<uint8_t> into) {
  return platform::readGameFile(sjisName, into);
}

long MemoryProgramFiles::read(std::string_view sjisName, std::span<uint8_t> into) {
  auto it = files.find(sjisName);
  if (it == files.end()) return -1;
  // A program longer than the buffer is cut to fit.
  size_t n = std::min(into.size(), it->second.size());
  std::copy_n(it->second.begin(), n, into.begin());
  return static_cast<long>(n);
}

}  // namespace zorv::player
