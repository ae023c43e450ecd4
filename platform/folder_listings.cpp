#include "platform/folder_listings.h"

#include <dirent.h>

#include <algorithm>
#include <ctime>

#include "common/sjis.h"

namespace zorv::platform {

namespace {

bool sameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// A folder's time moves in steps of the kernel's clock tick, so a change in the same tick as the
// reading of the names leaves the time as it was. A listing read within this long of the folder's
// time is read again at its next use.
constexpr time_t kTimeStepSeconds = 1;

}  // namespace

FolderListings& FolderListings::shared() {
  static FolderListings listings;
  return listings;
}

bool FolderListings::read(const std::string& folder, Listing& into) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return false;
  struct stat st{};
  timespec now{};
  if (::fstat(::dirfd(dir), &st) != 0 || ::clock_gettime(CLOCK_REALTIME, &now) != 0) {
    ::closedir(dir);
    return false;
  }
  into.device = st.st_dev;
  into.inode = st.st_ino;
  into.changed = st.st_mtim;
  into.trusted = now.tv_sec > st.st_mtim.tv_sec + kTimeStepSeconds;
  into.names.clear();
  while (const dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    into.names.emplace(asciiLower(name, false), std::move(name));
  }
  ::closedir(dir);
  return true;
}

std::optional<std::string> FolderListings::find(const std::string& folder, const std::string& lowerName) {
  struct stat st{};
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  std::lock_guard<std::mutex> guard(lock_);
  auto it = std::find_if(listings_.begin(), listings_.end(),
                         [&](const Listing& l) { return l.device == st.st_dev && l.inode == st.st_ino; });
  if (it == listings_.end()) {
    if (listings_.size() < kFolders) {
      it = listings_.emplace(listings_.end());
    } else {
      it = std::min_element(listings_.begin(), listings_.end(),
                            [](const Listing& a, const Listing& b) { return a.lastUse < b.lastUse; });
    }
    it->trusted = false;
  }
  if (!it->trusted || !sameTime(it->changed, st.st_mtim)) {
    if (!read(folder, *it)) {
      listings_.erase(it);
      return std::nullopt;
    }
  }
  it->lastUse = ++uses_;
  auto found = it->names.find(lowerName);
  if (found == it->names.end()) return std::nullopt;
  return found->second;
}

}  // namespace zorv::platform
