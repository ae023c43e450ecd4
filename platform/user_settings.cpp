/*
 * Looks up and replaces "name=value" lines in one small text file in the user's configuration
 * folder. Two functions work on text alone, without touching the disk; the read and write
 * functions find the path, load the file and pass its text through them. A write loads the current
 * text first, so that the other settings are carried over into the new file.
 */
#include "platform/user_settings.h"

#include <cerrno>
#include <span>

#include <unistd.h>

#include "common/byte_io.h"
#include "common/regular_file.h"
#include "platform/services.h"

namespace zorv::platform {

namespace {

// Reading makes no folder: a run that only looks leaves the user's configuration as it was.
std::string settingsPath(bool forWriting) {
  if (forWriting) {
    const std::string folder = configFolder();
    return folder.empty() ? std::string() : folder + "/zorvel.conf";
  }
  const std::optional<std::string> base = userFolder("XDG_CONFIG_HOME", "/.config");
  return base ? *base + "/zorvel/zorvel.conf" : std::string();
}

bool isLineOf(std::string_view line, std::string_view name) {
  // The size test comes first so that the index stays in range. The '=' must follow the name
  // directly: "volume=3" is no line of "vol".
  return line.size() > name.size() && line.substr(0, name.size()) == name && line[name.size()] == '=';
}

}  // namespace

std::optional<std::string> settingFromText(std::string_view text, std::string_view name) {
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    if (isLineOf(line, name)) return std::string(line.substr(name.size() + 1));
    // Without this stop a last line lacking its line feed would loop forever: npos + 1 wraps to 0
    // and removes nothing.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return std::nullopt;
}

std::string textWithSetting(std::string_view text, std::string_view name, std::string_view value) {
  const std::string entry = std::string(name) + "=" + std::string(value);
  std::string out;
  bool written = false;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    // Only the first match is replaced: setting a to 9 in "a=1\nb=2\na=3" gives "a=9\nb=2\na=3\n",
    // the last line gaining a line feed.
    out += (!written && isLineOf(line, name)) ? entry : std::string(line);
    written = written || isLineOf(line, name);
    out += '\n';
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  if (!written) out += entry + "\n";
  return out;
}

std::optional<std::string> readUserSetting(std::string_view name) {
  const std::string path = settingsPath(false);
  if (path.empty()) return std::nullopt;
  auto bytes = readFile(path, nullptr, kSettingsFileLimit);
  // A failed read looks to the caller just like a setting that was never written.
  if (!bytes) return std::nullopt;
  return settingFromText(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), name);
}

bool writeUserSetting(std::string_view name, std::string_view value, std::string* why) {
  const std::string path = settingsPath(true);
  if (path.empty()) {
    if (why) *why = "there is no configuration folder (no home folder)";
    return false;
  }
  std::string text, reason;
  // Only a file that access reports as missing (ENOENT) goes on with empty text, and is then
  // created with this one line.
  if (auto bytes = readFile(path, &reason, kSettingsFileLimit)) {
    text.assign(bytes->begin(), bytes->end());
  } else if (::access(path.c_str(), F_OK) == 0 || errno != ENOENT) {
    // Replacing a file we cannot read with one line would lose the rest of it.
    if (why) *why = path + ": " + reason;
    return false;
  }
  const std::string out = textWithSetting(text, name, value);
  if (writeFile(path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(out.data()), out.size()), &reason))
    return true;
  if (why) *why = path + ": " + reason;
  return false;
}

}  // namespace zorv::platform
