/*
 * Looks for a script's file in the game folder first and asks the archives only when that fails;
 * the object owns an extracted copy and deletes it when destroyed.
 */
#include "engine/resources/game_file.h"

#include <filesystem>

#include "engine/core/engine.h"
#include "platform/game_files.h"

namespace zorv::engine {

std::optional<GameFile> GameFile::open(Engine& e, std::string_view sjisName) {
  if (std::optional<std::string> path = platform::findGameFile(sjisName)) return GameFile(std::move(*path), false);
  // The archives know the file by the name the script wrote.
  std::string name(sjisName);
  if (!e.hooks.archives.call(e, name)) return std::nullopt;
  return GameFile(std::move(name), true);
}

GameFile::GameFile(GameFile&& other) noexcept : path_(std::move(other.path_)), extracted_(other.extracted_) {
  // Only the new object may delete the extracted copy.
  other.extracted_ = false;
}

GameFile::~GameFile() {
  if (!extracted_) return;
  std::error_code ec;
  std::filesystem::remove(path_, ec);
}

}  // namespace zorv::engine
