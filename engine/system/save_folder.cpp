/*
 * Chooses where the engine's own files live: the current folder, taken to be the game's, when it
 * can be written, otherwise a folder per game under the user's data home. findOwnFile and
 * writeOwnFile make the same test, so what went to the fallback is found there again; dataFile and
 * writeDataFile use the per-game folder in either case. The place is worked out anew on each call,
 * so the current folder must stay the game's.
 */
#include "engine/system/save_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "common/byte_io.h"
#include "engine/core/engine.h"
#include "platform/game_files.h"
#include "platform/services.h"

namespace zorv::engine {

namespace fs = std::filesystem;

namespace {

// The effective user decides, as it does for the write itself.
bool gameFolderWritable() { return ::faccessat(AT_FDCWD, ".", W_OK | X_OK, AT_EACCESS) == 0; }

// FNV-1a: stable across runs and builds, which std::hash is not promised to be.
uint32_t pathHash(std::string_view s) {
  uint32_t h = 2166136261u;
  for (char c : s) {
    // The cast keeps bytes above 0x7F from being sign-extended where char is signed, which would
    // change the upper bits too. The result is part of a folder's name, so any change here would
    // lose sight of the files already kept.
    h ^= static_cast<uint8_t>(c);
    h *= 16777619u;
  }
  return h;
}


bool makeFolders(const std::string& folder, std::string* why) {
  std::error_code ec;
  // The error code is tested, not the returned bool, which is false also when the folder already
  // exists.
  fs::create_directories(folder, ec);
  if (ec) {
    if (why) *why = ec.message();
    return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> fallbackFolder() {
  std::error_code ec;
  return fallbackFolderOf(fs::current_path(ec).string());
}

std::optional<std::string> fallbackFolderOf(const std::string& game) {
  std::optional<std::string> dataHome = platform::userFolder("XDG_DATA_HOME", "/.local/share");
  if (!dataHome) return std::nullopt;
  std::string leaf = fs::path(game).filename().string();
  // A path such as "/" has no last part.
  if (leaf.empty()) leaf = "game";
  char hash[9];
  // Eight hex digits and the NUL fill the nine bytes. The hash covers the whole path, so /a/demo
  // and /b/demo get separate folders; a game that is moved gets a new one.
  std::snprintf(hash, sizeof hash, "%08x", pathHash(game));
  return *dataHome + "/zorvel/" + leaf + "-" + hash;
}

std::optional<std::string> findOwnFile(Engine&, std::string_view name) {
  // The fallback copy comes first because writes go there while the game folder is read-only.
  // Without one, the game folder's own copy is still found.
  if (!gameFolderWritable())
    if (std::optional<std::string> folder = fallbackFolder())
      if (std::optional<std::string> kept = platform::findGameFile(name, *folder)) return kept;
  return platform::findGameFile(name);
}

std::optional<std::string> dataFile(std::string_view name) {
  std::optional<std::string> folder = fallbackFolder();
  if (!folder) return std::nullopt;
  const std::string path = *folder + "/" + std::string(name);
  std::error_code ec;
  // A folder of that name, or a path that cannot be examined, counts as no file.
  return fs::is_regular_file(path, ec) ? std::optional<std::string>(path) : std::nullopt;
}

bool writeDataFile(std::string_view name, std::span<const uint8_t> bytes, std::string* why) {
  const std::optional<std::string> folder = fallbackFolder();
  if (!folder) {
    if (why) *why = "there is no home folder to keep it in";
    return false;
  }
  if (!makeFolders(*folder, why)) return false;
  const std::string path = *folder + "/" + std::string(name);
  removeLeftTemporaries(path);
  return writeFile(path, bytes, why);
}

bool writeOwnFile(Engine& e, std::string_view name, std::span<const uint8_t> bytes, std::string* why) {
  if (gameFolderWritable()) {
    // An existing file is replaced under its own spelling, so that no second copy in another case appears.
    std::string path = platform::findGameFile(name).value_or(platform::gamePathFor(name));
    removeLeftTemporaries(path);
    return writeFile(path, bytes, why);
  }
  const std::optional<std::string> fallback = fallbackFolder();
  if (!fallback) {
    // The flag limits the stderr message to the first failure, while `why` is filled at every one.
    if (!e.system.withoutOwnFolder) {
      e.system.withoutOwnFolder = true;
      std::fprintf(stderr, "zorvel: the game folder cannot be written and this user has no home folder (HOME is "
                           "not set and the password database names none): saved games and settings are not kept\n");
    }
    if (why) *why = "the game folder cannot be written and there is no home folder to keep it in";
    return false;
  }
  const std::string& folder = *fallback;
  if (!makeFolders(folder, why)) return false;
  // As in the game folder, a file already there keeps its spelling; only a new one takes the name
  // from gamePathFor.
  std::string path = platform::findGameFile(name, folder).value_or(folder + "/" + platform::gamePathFor(name));
  removeLeftTemporaries(path);
  if (!writeFile(path, bytes, why)) return false;
  // Told only after a write has succeeded, so the folder named really holds the file.
  if (!e.system.toldFallback) {
    e.system.toldFallback = true;
    std::fprintf(stderr, "zorvel: the game folder cannot be written; saved games and settings go to %s\n",
                 folder.c_str());
  }
  return true;
}

}  // namespace zorv::engine
