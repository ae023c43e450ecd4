// Services of the machine that both backends share: the single-instance lock, the user's folders, the
// registry store and profile (INI) files. They are plain files; nothing here depends on a display.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zorv::platform {

// Held while the program runs; a second acquire of the same name, from any process of the user,
// fails until the holder ends. Implemented with a lock file in the user's runtime folder, which the
// system releases when the process ends, however it ends.
class InstanceLock {
 public:
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  // Nothing when another process holds the lock (or, with a reason starting "cannot", when the lock
  // file cannot be made). The holder also listens on a socket beside the lock file, through which a
  // second copy asks it to come forward.
  static std::unique_ptr<InstanceLock> acquire(std::string_view name, std::string* why = nullptr);
  // The same for one game folder: an advisory lock on the folder itself, so that nothing is written
  // into it; two runs of one game would share its saves.
  static std::unique_ptr<InstanceLock> acquireFolder(const std::string& folder, std::string* why = nullptr);

  // Asks the holder of `name` to bring its window forward; false when nobody listens.
  static bool askHolderForward(std::string_view name);
  // Whether a second copy asked since the last call (never blocks).
  bool forwardAsked();

 private:
  explicit InstanceLock(int fd, int listener = -1) : fd_(fd), listener_(listener) {}
  int fd_;
  int listener_;
};

// The user's home folder: $HOME when it is an absolute path, else this user's entry in the password
// database; nothing when neither gives one. No shared folder (the temporary folder) ever stands in
// for it: another user could have made what is there.
std::optional<std::string> homeFolder();
// An XDG base folder: the variable `xdgName` when it is an absolute path (a relative one would depend
// on the current folder, the game's), else the home folder followed by `underHome` (".config");
// nothing without a home folder.
std::optional<std::string> userFolder(const char* xdgName, std::string_view underHome);
// $XDG_CONFIG_HOME/zorvel (or ~/.config/zorvel), created on first use. Holds the registry store and
// stands in for the system folder that profile files without a folder are read from. Empty when the
// user has no home folder: then nothing is read from or kept there.
std::string configFolder();
// $XDG_RUNTIME_DIR (or the temporary folder) for lock files. The fallback folder is checked as a
// private folder (below) when the lock is taken.
std::string runtimeFolder();
// Makes a folder for this user alone (mode 0700) if it is missing, then checks it: a real folder, not
// a link, owned by this user and closed to everybody else. False with the reason otherwise.
bool makePrivateFolder(const std::string& path, std::string* why = nullptr);
// The system's temporary folder ($TMPDIR or /tmp), without a trailing slash.
std::string systemTempFolder();
// Creates a folder and its parents; true when it exists afterwards.
bool makeFolders(const std::string& path);

// The registry store: values under keys, kept in configFolder()/registry.ini with one section per key
// ("[Software\\Maker\\Game]", "name=value"). Keys and names compare without regard to ASCII case.
std::optional<std::string> readRegistry(std::string_view key, std::string_view name);
bool writeRegistry(std::string_view key, std::string_view name, std::string_view value);

// Profile files: "[section]" lines and "key=value" lines; sections and keys compare without regard to
// ASCII case, blanks around them and the value are dropped, the first match wins, ';' starts a comment
// line. Nothing when the file, the section or the key is missing.
std::optional<std::string> readProfileString(const std::string& path, std::string_view section, std::string_view key);
std::optional<std::string> profileStringFromText(std::string_view text, std::string_view section, std::string_view key);
// Sets a value, creating the file, section or key as needed; the rest of the file is kept.
bool writeProfileString(const std::string& path, std::string_view section, std::string_view key, std::string_view value);

}  // namespace zorv::platform
