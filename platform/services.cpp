/*
 * Turns plain POSIX files into the instance lock, the per-user folders and the registry store. A
 * lock is a flock on an open descriptor owned by an InstanceLock object, so it lasts as long as
 * that object; the named lock also owns a Unix socket that later starts connect to. Folder lookups
 * take an environment variable first and a fallback second. Registry calls resolve registry.ini
 * and pass through the profile functions, which parse the whole text in memory; a write rebuilds
 * that text line by line before handing it to writeFile.
 */
#include "platform/services.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "common/byte_io.h"

namespace zorv::platform {

namespace {

// A variable that is set but empty counts as unset.
std::string envOr(const char* name, std::string fallback) {
  const char* v = std::getenv(name);
  return (v != nullptr && *v != '\0') ? std::string(v) : std::move(fallback);
}

// Folds only A to Z, whatever the locale; bytes from 0x80 up must match exactly.
bool equalNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Splits text into lines without their line ends.
std::vector<std::string_view> lines(std::string_view text) {
  // The views point into the caller's text, which must outlive them. A final newline adds no empty
  // line: "a\n\nb\n" gives "a", "" and "b".
  std::vector<std::string_view> out;
  while (!text.empty()) {
    size_t n = text.find('\n');
    out.push_back(text.substr(0, n));
    if (n == std::string_view::npos) break;
    text.remove_prefix(n + 1);
  }
  return out;
}

// The section name when the line is a "[section]" line.
std::optional<std::string_view> sectionOf(std::string_view line) {
  line = trim(line);
  if (line.size() < 2 || line.front() != '[') return std::nullopt;
  // Anything after the bracket is ignored, so "[ Game ] x" names "Game". "[]" yields an empty
  // name, which is still a section line.
  size_t close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return trim(line.substr(1, close - 1));
}

// Without a configuration folder there is no store: reads find nothing and writes fail.
std::optional<std::string> registryPath() {
  std::string folder = configFolder();
  if (folder.empty()) return std::nullopt;
  return folder + "/registry.ini";
}

}  // namespace

// Closing fd_ releases the flock, so the listener goes first: whoever takes the lock next finds no
// old listener alive. The lock and socket files themselves stay on disk.
InstanceLock::~InstanceLock() {
  if (listener_ >= 0) ::close(listener_);
  if (fd_ >= 0) ::close(fd_);
}

namespace {

std::string lockPath(std::string_view name, const char* suffix) {
  return runtimeFolder() + "/zorvel-" + std::string(name) + suffix;
}

// The address of the holder's socket; false when the path does not fit one.
bool socketAddress(std::string_view name, sockaddr_un& addr) {
  const std::string path = lockPath(name, ".sock");
  addr = {};
  addr.sun_family = AF_UNIX;
  // A path exactly as long as sun_path is refused too, because the copy below needs one more byte
  // for the terminating zero.
  if (path.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// A listening socket for the holder of the lock; -1 when none can be made (the copy then just
// cannot be asked forward). The lock is held, so a socket file left there is a dead holder's.
int listenForSecondCopies(std::string_view name) {
  sockaddr_un addr;
  // bind fails on a path that already exists, and closing a socket does not remove its file, hence
  // the unlink before it.
  if (!socketAddress(name, addr)) return -1;
  ::unlink(addr.sun_path);
  // Non-blocking, so that forwardAsked can poll accept4 without waiting.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 4) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

// The kernel completes the connection from the listen backlog, so true means the request is
// queued, not that the holder has acted on it. MSG_NOSIGNAL turns a holder that closes early into
// a failed send instead of a SIGPIPE.
bool InstanceLock::askHolderForward(std::string_view name) {
  sockaddr_un addr;
  if (!socketAddress(name, addr)) return false;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool sent = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0 &&
                    ::send(fd, "f", 1, MSG_NOSIGNAL) == 1;
  ::close(fd);
  return sent;
}

bool InstanceLock::forwardAsked() {
  if (listener_ < 0) return false;
  bool asked = false;
  // Drains every waiting connection, so several requests between two calls count as one. The
  // connection alone is the request; the byte sent with it is not read. An empty queue makes
  // accept4 fail, which ends the loop.
  for (int c; (c = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
    asked = true;
    ::close(c);
  }
  return asked;
}

std::unique_ptr<InstanceLock> InstanceLock::acquireFolder(const std::string& folder, std::string* why) {
  // flock needs no write access, so a read-only descriptor on the directory will do. O_CLOEXEC
  // keeps a program started from here from inheriting the descriptor and holding the lock after
  // this process ends.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    if (why) *why = "cannot open the game folder " + folder + " to lock it: " + std::strerror(errno);
    return nullptr;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (why) *why = "another run holds the game folder " + folder;
    ::close(fd);
    return nullptr;
  }
  // No listener here: forwardAsked on a folder lock returns false.
  return std::unique_ptr<InstanceLock>(new InstanceLock(fd));
}

std::unique_ptr<InstanceLock> InstanceLock::acquire(std::string_view name, std::string* why) {
  std::string folder = runtimeFolder();
  std::string problem;
  // The fallback folder sits in the shared temporary folder, where another user could have made it
  // first to lock every start out or to plant a link for the lock file; the user's own runtime folder
  // is made by the system for this user alone.
  if (folder != envOr("XDG_RUNTIME_DIR", "") && !makePrivateFolder(folder, &problem)) {
    if (why) *why = "cannot create the lock file in " + folder + ": " + problem;
    return nullptr;
  }
  std::string path = lockPath(name, ".lock");
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (why) *why = "cannot create the lock file " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (why) *why = "another copy holds " + path;
    ::close(fd);
    return nullptr;
  }
  // The socket is made only once the lock is held, since making it unlinks the existing socket
  // file; done earlier, a losing start would cut off the live holder. A failed listener leaves -1
  // and the lock still counts.
  return std::unique_ptr<InstanceLock>(new InstanceLock(fd, listenForSecondCopies(name)));
}

// The result of mkdir is ignored: an existing folder makes it fail, and the checks below judge
// whatever is there. lstat sees a link itself rather than its target. Mode 0755 masked with 0077
// leaves 0055 and is refused; 0700 leaves 0.
bool makePrivateFolder(const std::string& path, std::string* why) {
  ::mkdir(path.c_str(), 0700);
  struct stat st {};
  std::string problem;
  if (::lstat(path.c_str(), &st) != 0)
    problem = std::strerror(errno);
  else if (S_ISLNK(st.st_mode))
    problem = "the folder is a symbolic link";
  else if (!S_ISDIR(st.st_mode))
    problem = "not a folder";
  else if (st.st_uid != ::getuid())
    problem = "the folder belongs to another user";
  else if ((st.st_mode & 0077) != 0)
    problem = "the folder is open to other users";
  if (problem.empty()) return true;
  if (why) *why = problem;
  return false;
}

std::optional<std::string> homeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return std::string(home);
  struct passwd entry{};
  struct passwd* found = nullptr;
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf may give -1 for no fixed limit, so 16384 is the starting guess. ERANGE means the entry
  // did not fit; the buffer then doubles, up to 1 MiB, six doublings from that guess.
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  while (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE && buffer.size() < (1u << 20))
    buffer.resize(buffer.size() * 2);
  if (found == nullptr || found->pw_dir == nullptr || found->pw_dir[0] != '/') return std::nullopt;
  // Copied because pw_dir points into the local buffer.
  return std::string(found->pw_dir);
}

std::optional<std::string> userFolder(const char* xdgName, std::string_view underHome) {
  if (const char* xdg = std::getenv(xdgName); xdg != nullptr && xdg[0] == '/') return std::string(xdg);
  std::optional<std::string> home = homeFolder();
  if (!home) return std::nullopt;
  return *home + std::string(underHome);
}

std::string configFolder() {
  std::optional<std::string> base = userFolder("XDG_CONFIG_HOME", "/.config");
  if (!base) return {};
  std::string dir = *base + "/zorvel";
  makeFolders(dir);
  return dir;
}

std::string runtimeFolder() {
  std::string dir = envOr("XDG_RUNTIME_DIR", "");
  // A runtime folder that is set but not writable also leads to the per-user fallback, which
  // acquire must check before use.
  if (!dir.empty() && ::access(dir.c_str(), W_OK) == 0) return dir;
  return systemTempFolder() + "/zorvel-" + std::to_string(::getuid());
}

std::string systemTempFolder() {
  // "/tmp//" becomes "/tmp", while a lone "/" is kept.
  std::string dir = envOr("TMPDIR", "/tmp");
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

bool makeFolders(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // create_directories also returns false when the folder already existed, so the answer comes
  // from looking at the path afterwards.
  return std::filesystem::is_directory(path, ec);
}

std::optional<std::string> readRegistry(std::string_view key, std::string_view name) {
  std::optional<std::string> path = registryPath();
  return path ? readProfileString(*path, key, name) : std::nullopt;
}

bool writeRegistry(std::string_view key, std::string_view name, std::string_view value) {
  std::optional<std::string> path = registryPath();
  return path && writeProfileString(*path, key, name, value);
}

std::optional<std::string> profileStringFromText(std::string_view text, std::string_view section,
                                                 std::string_view key) {
  // Entries before the first section line belong to no section and are skipped. A section that
  // appears twice is searched in both places.
  bool inSection = false;
  for (std::string_view line : lines(text)) {
    if (auto s = sectionOf(line)) {
      inSection = equalNoCase(*s, trim(section));
      continue;
    }
    if (!inSection) continue;
    std::string_view t = trim(line);
    if (t.empty() || t.front() == ';') continue;
    size_t eq = t.find('=');
    if (eq == std::string_view::npos) continue;
    // Only the first "=" splits the line, so "a=b=c" gives "b=c" for a. An empty value comes back
    // as an empty string, not as nothing.
    if (equalNoCase(trim(t.substr(0, eq)), trim(key))) return std::string(trim(t.substr(eq + 1)));
  }
  return std::nullopt;
}

std::optional<std::string> readProfileString(const std::string& path, std::string_view section,
                                             std::string_view key) {
  auto bytes = readFile(path, nullptr, kSettingsFileLimit);
  if (!bytes) return std::nullopt;
  return profileStringFromText(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                               section, key);
}

bool writeProfileString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value) {
  std::string text;
  std::string why;
  // Text stays empty only when access reports ENOENT; the file then starts with just the new
  // section and entry.
  if (auto bytes = readFile(path, &why, kSettingsFileLimit)) {
    text.assign(bytes->begin(), bytes->end());
  } else if (::access(path.c_str(), F_OK) == 0 || errno != ENOENT) {
    // A file that is there but cannot be read (too large, not a regular file) would be lost if it
    // were replaced by the one entry written now.
    return false;
  }
  std::vector<std::string_view> ls = lines(text);
  std::string out;
  bool inSection = false, sectionSeen = false, written = false;
  std::string entry = std::string(trim(key)) + "=" + std::string(value) + "\n";
  for (std::string_view line : ls) {
    if (auto s = sectionOf(line)) {
      // The wanted section ends here without the key, so the entry goes in before the next header:
      // setting y=2 in A turns "[A] x=1 [B]" into "[A] x=1 y=2 [B]", one item per line.
      if (inSection && !written) {
        out += entry;
        written = true;
      }
      inSection = equalNoCase(*s, trim(section));
      sectionSeen = sectionSeen || inSection;
    } else if (inSection && !written) {
      std::string_view t = trim(line);
      size_t eq = t.find('=');
      // The first match is replaced, the same one a read would return; later duplicates are copied
      // unchanged. Finding "=" also proves t is not empty, which front() needs.
      if (eq != std::string_view::npos && t.front() != ';' && equalNoCase(trim(t.substr(0, eq)), trim(key))) {
        out += entry;
        written = true;
        continue;
      }
    }
    // Lines are copied untrimmed, so comments, indentation and any carriage return survive. A last
    // line without a newline gains one.
    out += line;
    out += '\n';
  }
  // Still unwritten means the section is either absent or the last one in the file, because
  // leaving it earlier would have written the entry. Appending at the end is right in both cases.
  if (!written) {
    if (!sectionSeen) out += "[" + std::string(trim(section)) + "]\n";
    out += entry;
  }
  return writeFile(path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(out.data()), out.size()));
}

}  // namespace zorv::platform
