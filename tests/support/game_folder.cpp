/*
 * Builds a throwaway game folder for the length of a scope. The constructor makes folders under
 * `root_`, points four environment variables there and enters `game`; the writers then put files
 * below it.
 */
#include "tests/support/game_folder.h"

#include <stdexcept>

#include "engine/graphics/bmp_file.h"

namespace zorv::testing {

namespace {

std::string made(const std::string& path) {
  std::filesystem::create_directories(path);
  return path;
}

int aliveCount = 0;

}  // namespace

int GameFolder::alive() { return aliveCount; }

// `root_` is declared first, so it exists when the variables are given paths inside it.
GameFolder::GameFolder()
    : runtime_("XDG_RUNTIME_DIR", made(root_ / "runtime")),
      config_("XDG_CONFIG_HOME", root_ / "runtime"),
      data_("XDG_DATA_HOME", root_ / "data"),
      temp_("TMPDIR", made(root_ / "temp")),
      previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(made(path()));
  ++aliveCount;
}

// The current folder goes back before the members are destroyed in reverse order: first the
// variables are restored, then `root_` is removed.
GameFolder::~GameFolder() {
  --aliveCount;
  std::filesystem::current_path(previous_);
}

void GameFolder::write(std::string_view name, std::string_view bytes) const {
  root_.write("game/" + std::string(name), bytes);
}

void GameFolder::write(std::string_view name, const std::vector<uint8_t>& bytes) const {
  root_.write("game/" + std::string(name), bytes);
}

void GameFolder::addPicture(std::string_view name, const engine::Surface& s) const {
  std::filesystem::path file = std::filesystem::path(path()) / name;
  std::filesystem::create_directories(file.parent_path());
  std::string why;
  if (!engine::saveBmp(s, file.string(), &why)) throw std::runtime_error("cannot write " + file.string() + ": " + why);
}

}  // namespace zorv::testing
