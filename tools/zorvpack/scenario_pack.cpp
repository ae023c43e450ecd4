#include "tools/zorvpack/scenario_pack.h"

#include <filesystem>

#include "engine/script/script_text.h"

namespace zorv::tools {

std::optional<std::string> joinScenarioFiles(const std::string& folder, std::string* why) {
  std::string text;
  bool any = false;
  // One byte stays free for the LF the engine adds after the archive.
  const size_t limit = engine::kScriptMaxLength - 1;
  for (int n = 0; n < engine::kScriptFileCount; ++n) {
    std::string path = (std::filesystem::path(folder) / (std::to_string(n) + ".txt")).string();
    std::string file;
    if (!engine::readTextModeFile(path, limit, file)) {
      // A file of that name that is there but cannot be read is named: packing without it would
      // leave the game's scenario out.
      std::error_code ec;
      std::filesystem::file_status st = std::filesystem::status(path, ec);
      if (ec || !std::filesystem::exists(st)) continue;
      if (why) *why = path + (std::filesystem::is_regular_file(st) ? ": cannot be read" : ": not a regular file");
      return std::nullopt;
    }
    if (any) text.push_back('\n');
    text += file;
    any = true;
    if (text.size() > limit) {
      if (why) *why = "the scenario is longer than the engine's " + std::to_string(limit) + " bytes";
      return std::nullopt;
    }
  }
  if (!any) {
    if (why) *why = "no numbered scenario file (0.txt to 99.txt) in " + folder;
    return std::nullopt;
  }
  return text;
}

std::vector<uint8_t> scrambleScenario(std::string_view text, engine::ArchiveKey key) {
  std::vector<uint8_t> bytes(text.begin(), text.end());
  engine::scrambleArchive(bytes, key);
  return bytes;
}

engine::ArchiveKey keyForArchive(const std::string& path) {
  return std::filesystem::path(path).filename() == engine::kOneByteArchiveName ? engine::ArchiveKey::OneByte
                                                                                 : engine::ArchiveKey::FiveByte;
}

}  // namespace zorv::tools
