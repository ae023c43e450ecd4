#include "player/vm/program_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "common/sjis.h"

namespace zorv::player {

namespace {

long readAll(const char* path, std::span<uint8_t> into) {
  int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  size_t got = 0;
  while (got < into.size()) {
    ssize_t n = ::read(fd, into.data() + got, into.size() - got);
    if (n < 0) {
      ::close(fd);
      return -1;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  return static_cast<long>(got);
}

// `path` with each part replaced by the entry of its folder that matches it without regard to
// ASCII case; false when some part has no such entry.
bool matchCase(std::string& path) {
  std::string out;
  size_t pos = 0;
  if (!path.empty() && path[0] == '/') {
    out = "/";
    pos = 1;
  }
  while (pos <= path.size()) {
    size_t end = path.find('/', pos);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(pos, end - pos);
    pos = end + 1;
    if (part.empty() || part == "." || part == "..") {
      if (!part.empty()) out += part + "/";
      continue;
    }
    DIR* dir = ::opendir(out.empty() ? "." : out.c_str());
    if (dir == nullptr) return false;
    bool found = false;
    while (dirent* e = ::readdir(dir)) {
      if (::strcasecmp(e->d_name, part.c_str()) == 0) {
        part = e->d_name;
        found = true;
        break;
      }
    }
    ::closedir(dir);
    if (!found) return false;
    out += part;
    if (end < path.size()) out += '/';
  }
  path = out;
  return true;
}

}  // namespace

long DiskProgramFiles::read(std::string_view sjisName, std::span<uint8_t> into) {
  if (sjisName.empty()) return -1;
  // Plain ASCII names (the usual case) need no conversion and no heap: a fixed buffer suffices.
  char plain[512];
  bool ascii = sjisName.size() < sizeof plain;
  for (size_t i = 0; ascii && i < sjisName.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(sjisName[i]);
    if (c >= 0x80) ascii = false;
    plain[i] = c == '\\' ? '/' : static_cast<char>(c);
  }
  if (ascii) {
    plain[sjisName.size()] = '\0';
    long n = readAll(plain, into);
    if (n >= 0) return n;
  }
  std::string path = sjisToUtf8(sjisName);
  for (char& c : path)
    if (c == '\\') c = '/';
  long n = readAll(path.c_str(), into);
  if (n >= 0) return n;
  if (!matchCase(path)) return -1;
  return readAll(path.c_str(), into);
}

long MemoryProgramFiles::read(std::string_view sjisName, std::span<uint8_t> into) {
  auto it = files.find(sjisName);
  if (it == files.end()) return -1;
  size_t n = std::min(into.size(), it->second.size());
  std::copy_n(it->second.begin(), n, into.begin());
  return static_cast<long>(n);
}

}  // namespace zorv::player
