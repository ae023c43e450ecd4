#include "platform/temp_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "platform/services.h"

namespace zorv::platform {

namespace fs = std::filesystem;

namespace {

constexpr const char kRunPrefix[] = "run-";
constexpr const char kLockSuffix[] = ".lock";
// A run folder is made a moment before its lock: one without a lock is taken for a killed run's
// only once it is this old.
constexpr time_t kUnlockedGraceSeconds = 60;

std::string withoutSlash(const std::string& folder) {
  return !folder.empty() && folder.back() == '/' ? folder.substr(0, folder.size() - 1) : folder;
}

// Removes the run folder `dir` (and its lock) when no live run holds it.
void removeIfAbandoned(const std::string& dir) {
  struct stat st {};
  if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return;
  const std::string lock = dir + kLockSuffix;
  int fd = ::open(lock.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  std::error_code ec;
  if (fd < 0) {
    if (errno == ENOENT && std::time(nullptr) - st.st_mtime > kUnlockedGraceSeconds) fs::remove_all(dir, ec);
    return;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    fs::remove_all(dir, ec);  // links inside are removed, never followed
    ::unlink(lock.c_str());
  }
  ::close(fd);
}

void removeAbandoned(const std::string& top) {
  std::error_code ec;
  for (fs::directory_iterator it(top, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(kRunPrefix, 0) == 0 && name.find('.') == std::string::npos) removeIfAbandoned(it->path().string());
  }
}

}  // namespace

RunFolder::~RunFolder() {
  if (lock_ >= 0) ::close(lock_);
}

std::unique_ptr<RunFolder> RunFolder::make(const std::string& prefix, std::string* why) {
  const std::string top = systemTempFolder() + "/" + prefix + std::to_string(::getuid());
  ::mkdir(top.c_str(), 0700);
  struct stat st;
  if (::lstat(top.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() ||
      (st.st_mode & 0077) != 0) {
    if (why) *why = "cannot use the temporary folder " + top;
    return nullptr;
  }
  removeAbandoned(top);
  std::string dir = top + "/" + kRunPrefix + "XXXXXX";
  if (::mkdtemp(dir.data()) == nullptr) {
    if (why) *why = "cannot make a folder in " + top;
    return nullptr;
  }
  // Locked under another name first, so that no start sees the lock before it is held.
  const std::string lock = dir + kLockSuffix, fresh = lock + ".new";
  int fd = ::open(fresh.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0 || ::flock(fd, LOCK_EX) != 0 || ::rename(fresh.c_str(), lock.c_str()) != 0) {
    if (fd >= 0) ::close(fd);
    ::unlink(fresh.c_str());
    ::rmdir(dir.c_str());
    if (why) *why = "cannot lock the temporary folder " + dir;
    return nullptr;
  }
  return std::unique_ptr<RunFolder>(new RunFolder(dir + "/", fd));
}

void removeTempFolder(const std::string& folder) {
  if (folder.empty()) return;
  const std::string dir = withoutSlash(folder);
  ::rmdir(dir.c_str());  // only when empty
  std::error_code ec;
  if (fs::exists(dir, ec)) return;
  ::unlink((dir + kLockSuffix).c_str());
  // The user's folder goes too when no other run has a folder in it.
  ::rmdir(fs::path(dir).parent_path().c_str());
}

}  // namespace zorv::platform
