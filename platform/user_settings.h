// The reader's own settings of ours, kept across games and runs: "name=value" lines in zorvel.conf in
// the configuration folder (the format of the shared settings file the installation ships). The first
// line of a name wins; every other line, comments included, is kept as it is when one is written.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zorv::platform {

// The value of the first "name=" line of a settings text; nothing when there is none.
std::optional<std::string> settingFromText(std::string_view text, std::string_view name);
// The text with the first "name=" line replaced by "name=value", or that line appended.
std::string textWithSetting(std::string_view text, std::string_view name, std::string_view value);

// The setting from the user's zorvel.conf; nothing when the file, or the line, is missing or the user
// has no configuration folder.
std::optional<std::string> readUserSetting(std::string_view name);
// Sets one setting in the user's zorvel.conf, written whole so that a failed write leaves the old
// file. A file that is there but cannot be read is left alone. False with the reason (naming the
// file) when nothing was written.
bool writeUserSetting(std::string_view name, std::string_view value, std::string* why = nullptr);

}  // namespace zorv::platform
