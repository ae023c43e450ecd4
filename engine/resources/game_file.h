// The files a script names, as the engine opens them: found in the game folder (any case, either
// separator) or, when missing there, extracted from the game's archives for as long as it is used.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zorv::engine {

struct Engine;

class GameFile {
 public:
  // The file `sjisName` (as the script wrote it) names; nothing when neither the game folder nor
  // the archives hold it.
  static std::optional<GameFile> open(Engine& engine, std::string_view sjisName);

  GameFile(GameFile&& other) noexcept;
  GameFile& operator=(GameFile&&) = delete;
  GameFile(const GameFile&) = delete;
  ~GameFile();  // an extracted copy is deleted

  const std::string& path() const { return path_; }
  bool extracted() const { return extracted_; }

 private:
  GameFile(std::string path, bool extracted) : path_(std::move(path)), extracted_(extracted) {}
  std::string path_;
  bool extracted_ = false;
};

}  // namespace zorv::engine
