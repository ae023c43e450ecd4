// Program files read from the game folder. Names come from the program as Shift-JIS bytes written
// for a case-blind file system with '\' separators; they are taken relative to the current folder.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "player/vm/host_link.h"

namespace zorv::player {

class DiskProgramFiles : public ProgramFiles {
 public:
  // Found as every game file is (platform/game_files.h): either separator, any ASCII case.
  long read(std::string_view sjisName, std::span<uint8_t> into) override;
};

// Program files held in memory by name (tests, benchmarks).
class MemoryProgramFiles : public ProgramFiles {
 public:
  std::map<std::string, std::vector<uint8_t>, std::less<>> files;
  long read(std::string_view sjisName, std::span<uint8_t> into) override;
};

}  // namespace zorv::player
