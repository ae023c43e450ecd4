// The shipped archive plug-in: any archive libarchive opens (zip, 7z, rar, tar and its compressions,
// cpio, iso, ...). An entry's position is its index in the archive plus one.
//
// Only regular files whose names stay inside a folder are offered: a name with a ".." component, an
// absolute path or a drive letter is never found, links and devices never, and GetFile writes a file
// under the last component of its name directly into the destination folder, without following a
// link planted there.
//
// An entry may not hold more than a game's file ever needs (kMaxEntryBytes), nor, past a size any
// picture or sound reaches (kSmallEntryBytes), more than ten times the archive it comes from: an
// entry that says it is larger is refused without being extracted, and an extraction that grows
// past the limit stops there and leaves nothing, so a small archive cannot fill the disk.
//
// Each archive's listing is read once and kept while the file stays the same (device, inode, size,
// modification time), so a game of many pictures does not read the whole listing for every one; a
// zip's entry is then read from where the zip's directory says it starts (zip_directory.h).
#include <fcntl.h>
#include <iconv.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <archive.h>
#include <archive_entry.h>

#include "zip_directory.h"
#include "zorvel/plugin.h"

namespace {

constexpr int kBlock = 64 * 1024;
constexpr int64_t kMaxEntryBytes = int64_t{512} << 20;
constexpr int64_t kSmallEntryBytes = int64_t{64} << 20;
constexpr int64_t kMaxPackRatio = 10;
constexpr size_t kListingsKept = 16;

// libarchive gives names in the character set of the thread's locale: a name the archive marks as
// UTF-8 comes as UTF-8 only in a UTF-8 locale (in the "C" locale programs run in, not at all), and
// other names as the bytes stored (Shift-JIS in the archives old games ship). The reader's thread is
// in a UTF-8 locale while it reads, whatever the program's own is.
class Utf8Names {
 public:
  Utf8Names() {
    // Made once, and freed when the plug-in is unloaded.
    static const struct Utf8Locale {
      locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
      ~Utf8Locale() {
        if (locale != static_cast<locale_t>(0)) freelocale(locale);
      }
    } utf8;
    if (utf8.locale != static_cast<locale_t>(0)) before_ = uselocale(utf8.locale);
  }
  ~Utf8Names() {
    if (before_ != static_cast<locale_t>(0)) uselocale(before_);
  }
  Utf8Names(const Utf8Names&) = delete;
  Utf8Names& operator=(const Utf8Names&) = delete;

 private:
  locale_t before_ = static_cast<locale_t>(0);
};

struct Reader {
  Utf8Names names;
  archive* a = archive_read_new();
  explicit Reader(const char* path) {
    archive_read_support_filter_all(a);
    archive_read_support_format_all(a);
    if (archive_read_open_filename(a, path, kBlock) != ARCHIVE_OK) {
      archive_read_free(a);
      a = nullptr;
    }
  }
  // The zip entries from the local header `fd` stands at.
  explicit Reader(int fd) {
    archive_read_support_format_zip_streamable(a);
    if (archive_read_open_fd(a, fd, kBlock) != ARCHIVE_OK) {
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

// The entry's name (see Utf8Names); empty when it has none that can be given.
std::string entryName(archive_entry* entry) {
  const char* name = archive_entry_pathname(entry);
  return name ? name : std::string();
}

// Shift-JIS (CP932) to UTF-8; empty when the text is not Shift-JIS.
std::string utf8FromSjis(std::string_view sjis) {
  iconv_t cd = iconv_open("UTF-8", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  std::string out(sjis.size() * 3 + 1, '\0');
  char* in = const_cast<char*>(sjis.data());
  size_t inLeft = sjis.size(), outLeft = out.size();
  char* to = out.data();
  size_t r = iconv(cd, &in, &inLeft, &to, &outLeft);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1)) return {};
  out.resize(out.size() - outLeft);
  return out;
}

bool usable(archive_entry* entry, const std::string& name) {
  if (name.empty() || archive_entry_filetype(entry) != AE_IFREG || !safeName(name)) return false;
  std::string_view last = lastComponent(name);
  return !last.empty() && last != "." && last != "..";
}

// The most one entry of an archive of `archiveBytes` bytes may hold.
int64_t entryLimit(int64_t archiveBytes) {
  int64_t packed = archiveBytes > kMaxEntryBytes / kMaxPackRatio ? kMaxEntryBytes : archiveBytes * kMaxPackRatio;
  return std::min(kMaxEntryBytes, std::max(kSmallEntryBytes, packed));
}

struct Listed {
  uint32_t position;
  int64_t size;  // -1: the archive does not say
  uint32_t time;
  std::string name;
  uint64_t localHeader = UINT64_MAX;  // a zip's: where the entry starts
};

struct Listing {
  dev_t device;
  ino_t inode;
  off_t bytes;
  timespec modified;
  std::unordered_map<std::string, Listed> byName;  // comparable names; the first entry of a name wins
  std::unordered_map<uint32_t, std::string> keyAt;  // the byName key of each position listed

  bool sameFile(const struct stat& st) const {
    return st.st_dev == device && st.st_ino == inode && st.st_size == bytes &&
           st.st_mtim.tv_sec == modified.tv_sec && st.st_mtim.tv_nsec == modified.tv_nsec;
  }
};

// The listings read so far, by the archive's path; the engine calls from one thread at a time, the
// lock is for any other caller.
class Listings {
 public:
  std::shared_ptr<const Listing> of(const char* path) {
    struct stat st {};
    if (::stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    std::lock_guard<std::mutex> hold(lock_);
    auto kept = byPath_.find(path);
    if (kept != byPath_.end() && kept->second->sameFile(st)) return kept->second;
    std::shared_ptr<Listing> listing = read(path, st);
    if (!listing) return nullptr;
    if (byPath_.size() >= kListingsKept) byPath_.clear();
    byPath_[path] = listing;
    return listing;
  }

 private:
  static std::shared_ptr<Listing> read(const char* path, const struct stat& st) {
    Reader r(path);
    if (!r.a) return nullptr;
    auto listing = std::make_shared<Listing>(Listing{st.st_dev, st.st_ino, st.st_size, st.st_mtim, {}, {}});
    archive_entry* entry = nullptr;
    for (uint32_t index = 0; index < UINT32_MAX - 1; ++index) {
      int got = archive_read_next_header(r.a, &entry);
      if (got == ARCHIVE_EOF) break;
      if (got != ARCHIVE_OK && got != ARCHIVE_WARN) return listing->byName.empty() ? nullptr : listing;
      std::string name = entryName(entry);
      if (!usable(entry, name)) continue;
      int64_t size = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : -1;
      std::string key = comparable(name);
      if (listing->byName.try_emplace(key, Listed{index + 1, size, static_cast<uint32_t>(archive_entry_mtime(entry)), name})
              .second)
        listing->keyAt.emplace(index + 1, std::move(key));
    }
    if ((archive_format(r.a) & ARCHIVE_FORMAT_BASE_MASK) == ARCHIVE_FORMAT_ZIP) findLocalHeaders(path, *listing);
    return listing;
  }

  static void findLocalHeaders(const char* path, Listing& listing) {
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    std::unordered_map<std::string, uint64_t> offsets = zorv::archive::zipLocalHeaders(fd, static_cast<uint64_t>(listing.bytes));
    ::close(fd);
    for (auto& [key, entry] : listing.byName)
      if (auto at = offsets.find(entry.name); at != offsets.end()) entry.localHeader = at->second;
  }

  std::mutex lock_;
  std::map<std::string, std::shared_ptr<const Listing>> byPath_;
};

Listings& listings() {
  static Listings kept;
  return kept;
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

void tooLarge(const char* archivePath, std::string_view name, int64_t limit) {
  std::fprintf(stderr, "zorvarchive: %s in %s holds more than the %lld MiB one entry of this archive may: not extracted\n",
               std::string(name).c_str(), archivePath, static_cast<long long>(limit >> 20));
}

}  // namespace

extern "C" ZORV_PLUGIN_EXPORT int GetFileInfo(const char* archivePath, long offset, const char* wantedName, unsigned,
                                              void* record) {
  if (archivePath == nullptr || wantedName == nullptr || record == nullptr || offset != 0) return 1;
  std::shared_ptr<const Listing> listing = listings().of(archivePath);
  if (!listing) return 1;
  auto found = listing->byName.find(comparable(wantedName));
  if (found == listing->byName.end()) {
    // The name as the script wrote it is Shift-JIS; an archive that marks its names as UTF-8 holds
    // the same name in UTF-8.
    std::string utf8 = utf8FromSjis(wantedName);
    if (!utf8.empty() && utf8 != wantedName) found = listing->byName.find(comparable(utf8));
  }
  if (found == listing->byName.end()) return 1;
  const Listed& entry = found->second;
  const int64_t limit = entryLimit(listing->bytes);
  if (entry.size > limit) {
    tooLarge(archivePath, entry.name, limit);
    return 1;
  }
  auto* rec = static_cast<unsigned char*>(record);
  std::memset(rec, 0, ZORV_FILEINFO_SIZE);
  std::string_view name = entry.name;
  uint32_t size32 = entry.size < 0 ? 0 : static_cast<uint32_t>(entry.size);
  std::memcpy(rec, "zorvarc", 7);                     // method
  put32(rec + ZORV_FILEINFO_POSITION, entry.position);  // position
  put32(rec + 12, size32);                            // packed size (not known: the size)
  put32(rec + 16, size32);                            // size
  put32(rec + 20, entry.time);                        // time stamp
  copyText(rec + 24, 200, name.substr(0, name.size() - lastComponent(name).size()));  // folder part
  copyText(rec + 224, 200, lastComponent(name));                                       // file name
  return 0;
}

namespace {

// Writes the entry the reader stands at (its data not read yet) into `destFolder`, stopping at the
// limit.
int extract(archive* a, const std::string& name, int64_t limit, const char* archivePath, const char* destFolder) {
  std::string path = destFolder;
  if (path.empty()) return 1;
  if (path.back() != '/') path += '/';
  path += lastComponent(name);
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return 1;
  bool ok = true;
  int64_t written = 0;
  char buffer[kBlock];
  for (;;) {
    la_ssize_t n = archive_read_data(a, buffer, sizeof buffer);
    if (n == 0) break;
    // An entry that holds more than it said stops at the limit, before the disk fills.
    if (n > 0 && written + n > limit) {
      tooLarge(archivePath, name, limit);
      ok = false;
      break;
    }
    if (n < 0 || !writeAll(fd, buffer, static_cast<size_t>(n))) {
      ok = false;
      break;
    }
    written += n;
  }
  ok = ::close(fd) == 0 && ok;
  if (!ok) ::unlink(path.c_str());
  return ok ? 0 : 1;
}

// The entry read from where its zip's directory says it starts; nothing when it is not there (the
// directory and the headers disagree), and the entry is then looked for the long way.
std::optional<int> extractFromLocalHeader(const Listing& listing, long position, const char* archivePath,
                                          const char* destFolder) {
  auto key = listing.keyAt.find(static_cast<uint32_t>(position));
  if (key == listing.keyAt.end()) return std::nullopt;
  const Listed& listed = listing.byName.at(key->second);
  if (listed.localHeader == UINT64_MAX) return std::nullopt;
  const int64_t limit = entryLimit(listing.bytes);
  if (listed.size > limit) {
    tooLarge(archivePath, listed.name, limit);
    return 1;
  }
  int fd = ::open(archivePath, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<int> result;
  if (::lseek(fd, static_cast<off_t>(listed.localHeader), SEEK_SET) >= 0) {
    Reader r(fd);
    archive_entry* entry = nullptr;
    int got = r.a ? archive_read_next_header(r.a, &entry) : ARCHIVE_FATAL;
    if ((got == ARCHIVE_OK || got == ARCHIVE_WARN) && entryName(entry) == listed.name && usable(entry, listed.name))
      result = extract(r.a, listed.name, limit, archivePath, destFolder);
  }
  ::close(fd);
  return result;
}

}  // namespace

extern "C" ZORV_PLUGIN_EXPORT int GetFile(const char* archivePath, long position, const char* destFolder, unsigned,
                                          void*, long) {
  if (archivePath == nullptr || destFolder == nullptr || position <= 0) return 1;
  std::shared_ptr<const Listing> listing = listings().of(archivePath);
  if (!listing) return 1;
  if (std::optional<int> done = extractFromLocalHeader(*listing, position, archivePath, destFolder)) return *done;
  Reader r(archivePath);
  if (!r.a) return 1;
  archive_entry* entry = nullptr;
  for (long index = 1;; ++index) {
    // A warning is a name that does not fit this locale: the entry is there all the same.
    int got = archive_read_next_header(r.a, &entry);
    if (got != ARCHIVE_OK && got != ARCHIVE_WARN) return 1;
    if (index == position) break;
  }
  const std::string name = entryName(entry);
  if (!usable(entry, name)) return 1;
  const int64_t limit = entryLimit(listing->bytes);
  if (archive_entry_size_is_set(entry) && archive_entry_size(entry) > limit) {
    tooLarge(archivePath, name, limit);
    return 1;
  }
  return extract(r.a, name, limit, archivePath, destFolder);
}
