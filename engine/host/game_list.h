// The games this reader has played, most recent first: a file of ours in the user's data folder,
// never in a game folder. Every run of a game records it there; the library screen lists it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorv::engine {

struct PlayedGame {
  std::string folder;      // absolute
  std::string title;       // UTF-8: the caption its last run set, the folder's name until then
  int64_t lastPlayed = 0;  // seconds since 1970
};

// $XDG_DATA_HOME/zorvel/games.tsv ($HOME/.local/share when XDG_DATA_HOME is not set); empty when
// neither is set.
std::string gameListPath();

// One line a game: folder, title and time, each after a TAB. Nothing plus the line and the problem
// for anything else, so a damaged file is named instead of taken in part.
std::optional<std::vector<PlayedGame>> parseGameList(std::string_view text, std::string* why);
std::string formatGameList(const std::vector<PlayedGame>& games);

// The list as the file holds it: empty when there is no file yet; nothing plus a reason naming the
// file when it cannot be read or is damaged.
std::optional<std::vector<PlayedGame>> readGameList(std::string* why);
// Replaces the file whole.
bool writeGameList(const std::vector<PlayedGame>& games, std::string* why);

// Puts `folder` at the head of the list with this title (the one it had, or the folder's name, when
// `title` is empty) and time. A damaged list is left alone and the reason given.
bool recordPlayedGame(const std::string& folder, std::string_view title, int64_t now, std::string* why);
// Takes `folder` out of the list.
bool forgetPlayedGame(const std::string& folder, std::string* why);

}  // namespace zorv::engine
