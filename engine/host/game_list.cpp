/*
 * Keeps the list of played games as tab-separated text in the user's data folder. Recording or
 * forgetting a game reads the whole file, changes the list in memory and writes it all back. Both
 * stop before writing when the read fails, so a damaged file is not replaced by a shorter list. An
 * empty list is a valid result and differs from nullopt, which means failure.
 */
#include "engine/host/game_list.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>

#include "common/byte_io.h"
#include "common/regular_file.h"

namespace zorv::engine {

namespace {

constexpr size_t kMaxGames = 200;  // older ones fall off the end

// Neighbouring separators give empty parts, and an empty text gives one empty part. The parts are
// views into `line`, so its text must outlive them.
std::vector<std::string_view> split(std::string_view line, char sep) {
  std::vector<std::string_view> parts;
  for (size_t at = 0;;) {
    const size_t next = line.find(sep, at);
    parts.push_back(line.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
    if (next == std::string_view::npos) return parts;
    at = next + 1;
  }
}

std::string folderName(const std::string& folder) {
  const std::string name = std::filesystem::path(folder).filename().string();
  // A path ending in a slash has no last component, so the whole path stands in for the name.
  return name.empty() ? folder : name;
}

}  // namespace

std::string gameListPath() {
  const char* data = std::getenv("XDG_DATA_HOME");
  // A relative value is passed over like an unset one, and HOME is tried next.
  if (data && *data == '/') return std::string(data) + "/zorvel/games.tsv";
  const char* home = std::getenv("HOME");
  if (home && *home == '/') return std::string(home) + "/.local/share/zorvel/games.tsv";
  return "";
}

std::optional<std::vector<PlayedGame>> parseGameList(std::string_view text, std::string* why) {
  std::vector<PlayedGame> games;
  int number = 0;
  for (std::string_view line : split(text, '\n')) {
    ++number;
    // The newline after the last game yields one empty part. Blank lines are still counted, so the
    // number in a problem matches the file.
    if (line.empty()) continue;
    const std::vector<std::string_view> fields = split(line, '\t');
    auto bad = [&](const char* problem) {
      if (why) *why = "line " + std::to_string(number) + ": " + problem;
      return std::nullopt;
    };
    if (fields.size() != 3) return bad("not a folder, a title and a time");
    if (fields[0].empty() || fields[0][0] != '/') return bad("the folder is not an absolute path");
    int64_t when = 0;
    auto [end, ec] = std::from_chars(fields[2].data(), fields[2].data() + fields[2].size(), when);
    // from_chars stops quietly at the first character that is no digit, so "12x" is caught only by
    // comparing `end`. A value too large for 64 bits sets `ec`.
    if (ec != std::errc() || end != fields[2].data() + fields[2].size() || when < 0) return bad("the time is not a number");
    games.push_back({std::string(fields[0]), std::string(fields[1]), when});
  }
  return games;
}

std::string formatGameList(const std::vector<PlayedGame>& games) {
  std::string out;
  for (const PlayedGame& g : games) {
    std::string title = g.title;
    // A tab or line break inside a title would add a field or a line, and parseGameList would then
    // refuse the whole file.
    std::replace_if(title.begin(), title.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    out += g.folder + "\t" + title + "\t" + std::to_string(g.lastPlayed) + "\n";
  }
  return out;
}

std::optional<std::vector<PlayedGame>> readGameList(std::string* why) {
  const std::string path = gameListPath();
  // Without a path, reading succeeds with an empty list; it is writeGameList that reports the
  // missing home folder.
  if (path.empty()) return std::vector<PlayedGame>{};
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return std::vector<PlayedGame>{};
  std::string reason;
  std::optional<std::vector<uint8_t>> bytes = readFile(path, &reason, kSettingsFileLimit);
  std::optional<std::vector<PlayedGame>> games;
  if (bytes) games = parseGameList(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), &reason);
  if (!games && why) *why = path + ": " + reason;
  return games;
}

bool writeGameList(const std::vector<PlayedGame>& games, std::string* why) {
  const std::string path = gameListPath();
  if (path.empty()) {
    if (why) *why = "no home folder to keep the list of games in";
    return false;
  }
  std::error_code ec;
  // The result is not checked here; a folder that could not be made shows up as writeFile's
  // failure.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  const std::string text = formatGameList(games);
  std::string reason;
  if (writeFile(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), &reason)) return true;
  if (why) *why = path + ": " + reason;
  return false;
}

bool recordPlayedGame(const std::string& folder, std::string_view title, int64_t now, std::string* why) {
  std::optional<std::vector<PlayedGame>> games = readGameList(why);
  if (!games) return false;
  PlayedGame entry{folder, std::string(title), now};
  auto old = std::find_if(games->begin(), games->end(), [&](const PlayedGame& g) { return g.folder == folder; });
  if (old != games->end()) {
    // The old title must be taken before the erase, which invalidates `old`. The folder's name is
    // used only when neither title has text.
    if (entry.title.empty()) entry.title = old->title;
    games->erase(old);
  }
  if (entry.title.empty()) entry.title = folderName(folder);
  games->insert(games->begin(), std::move(entry));
  // The new entry went in at the front, so the cut falls on the tail: with 200 games kept, a new
  // one drops the last.
  if (games->size() > kMaxGames) games->resize(kMaxGames);
  return writeGameList(*games, why);
}

bool forgetPlayedGame(const std::string& folder, std::string* why) {
  std::optional<std::vector<PlayedGame>> games = readGameList(why);
  if (!games) return false;
  // A folder not in the list removes nothing, and the file is still rewritten.
  std::erase_if(*games, [&](const PlayedGame& g) { return g.folder == folder; });
  return writeGameList(*games, why);
}

}  // namespace zorv::engine
