/*
 * Gives each user one folder under the system's temporary folder. makeTempFolder() creates it or
 * takes up an existing one, and in both cases checks it before use; removeTempFolder() is the
 * matching cleanup.
 */
#include "platform/temp_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/services.h"

namespace zorv::platform {

std::string makeTempFolder(const std::string& prefix, std::string* why) {
  std::string path = systemTempFolder() + "/" + prefix + std::to_string(::getuid());
  ::mkdir(path.c_str(), 0700);
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() ||
      (st.st_mode & 0077) != 0) {
    if (why) *why = "cannot use the temporary folder " + path;
    return {};
  }
  return path + "/";
}

void removeTempFolder(const std::string& folder) {
  // makeTempFolder() returns an empty path on failure, so its result can be passed here either
  // way.
  if (folder.empty()) return;
  std::error_code ec;
  std::filesystem::remove(folder, ec);  // only when empty
}

}  // namespace zorv::platform
