#include "platform/folder_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace zorv::platform {

std::unique_ptr<FolderWatch> FolderWatch::system(const std::string& folder, std::string* why) {
  const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0) {
    if (why) *why = std::string("cannot watch files: ") + std::strerror(errno);
    return nullptr;
  }
  // A file written in place is whole once it is closed; an editor that writes a new file and renames
  // it over the old one shows as a move into the folder. Creations alone are not yet worth reading.
  if (::inotify_add_watch(fd, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
    if (why) *why = "cannot watch " + folder + ": " + std::strerror(errno);
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<FolderWatch>(new FolderWatch(fd));
}

std::unique_ptr<FolderWatch> FolderWatch::manual() { return std::unique_ptr<FolderWatch>(new FolderWatch(-1)); }

FolderWatch::~FolderWatch() {
  if (fd_ >= 0) ::close(fd_);
}

bool FolderWatch::poll() {
  if (fd_ < 0) return false;
  bool changed = false;
  alignas(struct inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n <= 0) break;
    for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
      const auto* ev = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
      if (ev->len == 0 || at > n) continue;
      add(std::string(ev->name, ::strnlen(ev->name, ev->len)));
      changed = true;
    }
  }
  return changed;
}

void FolderWatch::add(const std::string& name) {
  if (std::find(names_.begin(), names_.end(), name) == names_.end()) names_.push_back(name);
}

std::vector<std::string> FolderWatch::take() { return std::exchange(names_, {}); }

}  // namespace zorv::platform
