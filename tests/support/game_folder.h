// A game folder made for one test and made the current folder, as the engine expects of a game's
// folder, with runtime, configuration and temporary folders of its own beside it: tests running side
// by side never meet each other's instance lock, settings or temporary files. Everything is removed at
// the end, and the previous current folder and environment come back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/graphics/surface.h"
#include "tests/support/scratch.h"

namespace zorv::testing {

class GameFolder {
 public:
  GameFolder();
  ~GameFolder();
  GameFolder(const GameFolder&) = delete;
  GameFolder& operator=(const GameFolder&) = delete;
  // How many game folders are alive (the innermost is the current folder).
  static int alive();

  // The game folder (current while this lives).
  std::string path() const { return root_ / "game"; }
  // The folder the engine takes for the system's temporary folder.
  std::string tempPath() const { return root_ / "temp"; }
  // Writes a file, the name relative to the game folder ("../x" lands beside it, still inside the
  // test's own folder); throws std::runtime_error when it cannot.
  void write(std::string_view name, std::string_view bytes) const;
  void write(std::string_view name, const std::vector<uint8_t>& bytes) const;
  // Writes a 24-bit Surface as a BMP file.
  void addPicture(std::string_view name, const engine::Surface& s) const;

 private:
  TempFolder root_{"game"};
  ScopedEnv runtime_, config_, data_, temp_;
  std::filesystem::path previous_;
};

}  // namespace zorv::testing
