// The shipped archive plug-in: any archive libarchive opens (zip, 7z, rar, tar and its compressions,
// cpio, iso, ...). An entry's position is its index in the archive plus one.
//
// Only regular files whose names stay inside a folder are offered: a name with a ".." component, an
// absolute path or a drive letter is never found, links and devices never, and GetFile writes a file
// under the last component of its name directly into the destination folder, without following a
// link planted there.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include <archive.h>
#include <archive_entry.h>

#include "zorvel/plugin.h"

namespace {

constexpr int kBlock = 64 * 1024;

struct Reader {
  archive* a = archive_read_new();
  explicit Reader(const char* path) {
    archive_read_support_filter_all(a);
    archive_read_support_format_all(a);
    if (archive_read_open_filename(a, path, kBlock) != ARCHIVE_OK) {
      archive_read_free(a);
      a = nullptr;
    }
  }
  ~Reader() {
    if (a) archive_read_free(a);
  }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;
};

bool separator(char c) { return c == '/' || c == '\\'; }

// Whether an entry name stays inside the folder it is extracted to, whatever separator it uses.
bool safeName(std::string_view name) {
  if (name.empty() || separator(name[0])) return false;
  if (name.size() >= 2 && name[1] == ':') return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = start;
    while (end < name.size() && !separator(name[end])) ++end;
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

std::string comparable(std::string_view name) {
  std::string s(name);
  for (char& c : s) {
    if (c == '/') c = '\\';
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

std::string_view lastComponent(std::string_view name) {
  size_t cut = name.find_last_of("/\\");
  return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

bool usable(archive_entry* entry) {
  const char* name = archive_entry_pathname(entry);
  if (name == nullptr || archive_entry_filetype(entry) != AE_IFREG || !safeName(name)) return false;
  std::string_view last = lastComponent(name);
  return !last.empty() && last != "." && last != "..";
}

void put32(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

void copyText(unsigned char* to, size_t room, std::string_view text) {
  size_t n = text.size() < room - 1 ? text.size() : room - 1;
  std::memcpy(to, text.data(), n);
  to[n] = 0;
}

bool writeAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w <= 0) return false;
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

}  // namespace

extern "C" ZORV_PLUGIN_EXPORT int GetFileInfo(const char* archivePath, long offset, const char* wantedName, unsigned,
                                              void* record) {
  if (archivePath == nullptr || wantedName == nullptr || record == nullptr || offset != 0) return 1;
  Reader r(archivePath);
  if (!r.a) return 1;
  std::string wanted = comparable(wantedName);
  archive_entry* entry = nullptr;
  for (uint32_t index = 0; index < UINT32_MAX - 1; ++index) {
    if (archive_read_next_header(r.a, &entry) != ARCHIVE_OK) return 1;
    if (!usable(entry) || comparable(archive_entry_pathname(entry)) != wanted) continue;
    auto* rec = static_cast<unsigned char*>(record);
    std::memset(rec, 0, ZORV_FILEINFO_SIZE);
    std::string_view name = archive_entry_pathname(entry);
    std::memcpy(rec, "zorvarc", 7);                                   // method
    put32(rec + ZORV_FILEINFO_POSITION, index + 1);                   // position
    int64_t size = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : 0;
    uint32_t size32 = size < 0 ? 0 : size > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(size);
    put32(rec + 12, size32);                                          // packed size (not known: the size)
    put32(rec + 16, size32);                                          // size
    put32(rec + 20, static_cast<uint32_t>(archive_entry_mtime(entry)));  // time stamp
    copyText(rec + 24, 200, name.substr(0, name.size() - lastComponent(name).size()));  // folder part
    copyText(rec + 224, 200, lastComponent(name));                    // file name
    return 0;
  }
  return 1;
}

extern "C" ZORV_PLUGIN_EXPORT int GetFile(const char* archivePath, long position, const char* destFolder, unsigned,
                                          void*, long) {
  if (archivePath == nullptr || destFolder == nullptr || position <= 0) return 1;
  Reader r(archivePath);
  if (!r.a) return 1;
  archive_entry* entry = nullptr;
  for (long index = 1;; ++index) {
    if (archive_read_next_header(r.a, &entry) != ARCHIVE_OK) return 1;
    if (index == position) break;
  }
  if (!usable(entry)) return 1;
  std::string path = destFolder;
  if (path.empty()) return 1;
  if (path.back() != '/') path += '/';
  path += lastComponent(archive_entry_pathname(entry));
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return 1;
  bool ok = true;
  char buffer[kBlock];
  for (;;) {
    la_ssize_t n = archive_read_data(r.a, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0 || !writeAll(fd, buffer, static_cast<size_t>(n))) {
      ok = false;
      break;
    }
  }
  ok = ::close(fd) == 0 && ok;
  if (!ok) ::unlink(path.c_str());
  return ok ? 0 : 1;
}
