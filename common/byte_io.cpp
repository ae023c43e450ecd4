#include "common/byte_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>

namespace zorv {

bool ByteReader::readU32(uint32_t& out) {
  if (!take(4)) return false;
  const uint8_t* p = data_.data() + pos_;
  out = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
  pos_ += 4;
  return true;
}

bool ByteReader::readI32(int32_t& out) {
  uint32_t u;
  if (!readU32(u)) return false;
  out = static_cast<int32_t>(u);
  return true;
}

bool ByteReader::readU16(uint16_t& out) {
  if (!take(2)) return false;
  const uint8_t* p = data_.data() + pos_;
  out = static_cast<uint16_t>(p[0] | (p[1] << 8));
  pos_ += 2;
  return true;
}

bool ByteReader::readU8(uint8_t& out) {
  if (!take(1)) return false;
  out = data_[pos_++];
  return true;
}

bool ByteReader::readCString(std::string& out) {
  const uint8_t* start = data_.data() + pos_;
  // An empty reader has no buffer at all, and memchr must not be handed a null pointer.
  const void* nul = remaining() == 0 ? nullptr : std::memchr(start, 0, remaining());
  if (nul == nullptr) {
    failed_ = true;
    return false;
  }
  size_t len = static_cast<size_t>(static_cast<const uint8_t*>(nul) - start);
  out.assign(reinterpret_cast<const char*>(start), len);
  pos_ += len + 1;
  return true;
}

bool ByteReader::readBytes(void* out, size_t n) {
  if (!take(n)) return false;
  if (n != 0) std::memcpy(out, data_.data() + pos_, n);
  pos_ += n;
  return true;
}

bool ByteReader::skip(size_t n) {
  if (!take(n)) return false;
  pos_ += n;
  return true;
}

bool ByteReader::seek(size_t offset) {
  if (offset > data_.size()) {
    failed_ = true;
    return false;
  }
  pos_ = offset;
  return true;
}

void ByteWriter::writeU32(uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void ByteWriter::writeU16(uint16_t v) {
  bytes_.push_back(static_cast<uint8_t>(v));
  bytes_.push_back(static_cast<uint8_t>(v >> 8));
}

void ByteWriter::writeCString(std::string_view s) {
  size_t n = s.find('\0');
  if (n == std::string_view::npos) n = s.size();
  writeBytes(s.data(), n);
  bytes_.push_back(0);
}

void ByteWriter::writeBytes(const void* p, size_t n) {
  const auto* b = static_cast<const uint8_t*>(p);
  bytes_.insert(bytes_.end(), b, b + n);
}

void Serializer::syncI32(int32_t& v) {
  if (loading_) {
    int32_t r;
    if (reader_.readI32(r)) v = r;
  } else {
    mark(false);
    writer_.writeI32(v);
  }
}

void Serializer::syncString(std::string& s) {
  if (loading_) {
    std::string r;
    if (reader_.readCString(r)) s = std::move(r);
  } else {
    mark(true);
    writer_.writeCString(s);
  }
}

void Serializer::syncBytes(void* p, size_t n) {
  if (loading_)
    reader_.readBytes(p, n);
  else
    writer_.writeBytes(p, n);
}

std::optional<std::vector<uint8_t>> readFile(const std::string& path, std::string* why, uint64_t limit) {
  std::optional<RegularFile> file = RegularFile::open(path, limit, why);
  if (!file) return std::nullopt;
  return file->readRest(why);
}

namespace {

bool fail(std::string* why, std::string reason) {
  if (why) *why = std::move(reason);
  return false;
}

// The process's umask without changing it, from the kernel's status file; nothing where that does
// not tell.
std::optional<mode_t> umaskFromStatus() {
  FILE* f = std::fopen("/proc/self/status", "re");
  if (f == nullptr) return std::nullopt;
  std::optional<mode_t> mask;
  char line[256];
  unsigned value = 0;
  while (!mask && std::fgets(line, sizeof line, f) != nullptr)
    if (std::sscanf(line, "Umask: %o", &value) == 1) mask = static_cast<mode_t>(value);
  std::fclose(f);
  return mask;
}

// The mode a newly created file gets from the process's umask. Where the status file does not tell,
// the umask is read by setting it and setting it back, which another thread creating a file at that
// moment could notice; the programs' other threads create no files.
mode_t createdFileMode() {
  std::optional<mode_t> mask = umaskFromStatus();
  if (!mask) {
    mask = ::umask(0);
    ::umask(*mask);
  }
  return static_cast<mode_t>(0666 & ~*mask);
}

// A name for the temporary file that nobody can guess ahead, so it cannot be planted as a link; the
// exclusive create refuses it anyway if it exists.
constexpr size_t kTemporaryLeafBytes = 200;
constexpr std::string_view kTemporaryEnd = ".part";

std::string temporaryName(std::string_view leaf) {
  static std::atomic<uint64_t> counter{0};
  uint64_t bits = 0;
  if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits))
    bits = (static_cast<uint64_t>(::getpid()) << 32) ^ static_cast<uint64_t>(::time(nullptr));
  bits ^= counter.fetch_add(1);
  char suffix[24];
  std::snprintf(suffix, sizeof suffix, ".%016llx", static_cast<unsigned long long>(bits));
  return "." + std::string(leaf.substr(0, kTemporaryLeafBytes)) + suffix + std::string(kTemporaryEnd);
}

// 0, or the system's reason for the failed write (a full disk, a file too large for the limit the
// process was given: the programs ignore SIGXFSZ so that this is an error like any other).
int writeAll(int fd, std::span<const uint8_t> data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    done += static_cast<size_t>(n);
  }
  return 0;
}

// A temporary file is held locked by its writer from just after it is made until it has been renamed
// into place, so that the cleanup of another writer in the same folder (another engine on the same
// game) never removes it. A cleanup may have locked and removed it in the moment between the create
// and the lock: then the writer finds it gone (no links left) and makes another. On a file system
// without locks (some network shares) the file is written unlocked, as it always was; the cleanup
// leaves such files alone, since it cannot lock them either.
bool holdAsWriter(int fd) {
  while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
  struct stat st{};
  return ::fstat(fd, &st) == 0 && st.st_nlink > 0;
}

// Writes leaf in the open folder dir through a temporary file created exclusively beside it, so a
// failed or interrupted write never leaves a half-written file in place of the old one, and a link
// planted under any name in the folder is never written through: the rename replaces a link at the
// destination itself instead of following it.
bool writeInFolder(int dir, const std::string& leaf, std::span<const uint8_t> data, std::string* why) {
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
    temp = temporaryName(leaf);
    fd = ::openat(dir, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) return fail(why, std::strerror(errno));
    if (fd >= 0 && !holdAsWriter(fd)) {
      ::close(fd);
      fd = -1;
    }
  }
  if (fd < 0) return fail(why, std::strerror(EEXIST));
  int error = writeAll(fd, data);
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (error == 0 && ::fchmod(fd, createdFileMode()) != 0) error = errno;
  // Renamed while still locked; the data is on the disk (fsync), so closing cannot lose it.
  if (error == 0 && ::renameat(dir, temp.c_str(), dir, leaf.c_str()) != 0) error = errno;
  if (error != 0) ::unlinkat(dir, temp.c_str(), 0);
  ::close(fd);
  if (error != 0) return fail(why, std::strerror(error));
  return true;
}

class FolderHandle {
 public:
  explicit FolderHandle(int fd) : fd_(fd) {}
  ~FolderHandle() {
    if (fd_ >= 0) ::close(fd_);
  }
  FolderHandle(const FolderHandle&) = delete;
  FolderHandle& operator=(const FolderHandle&) = delete;
  int get() const { return fd_; }
  void reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

// Removes the temporary file `name` of the folder `dir` when it is a regular file that no live writer
// holds (see holdAsWriter): a file it cannot open or lock (another user's, a writer's at work) stays.
void removeIfNoWriter(int dir, const std::string& name) {
  const int fd = ::openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat held{}, named{};
  // Still the file of that name once locked: not one that a writer renamed away and another made.
  if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
      ::fstatat(dir, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == held.st_dev &&
      named.st_ino == held.st_ino)
    ::unlinkat(dir, name.c_str(), 0);
  ::close(fd);
}

}  // namespace

bool isTemporaryOf(std::string_view name, std::string_view leaf) {
  const std::string_view kept = leaf.substr(0, kTemporaryLeafBytes);
  // "." LEAF "." then 16 hexadecimal digits, then ".part"
  if (name.size() != 1 + kept.size() + 1 + 16 + kTemporaryEnd.size()) return false;
  if (name[0] != '.' || name.substr(1, kept.size()) != kept || name[1 + kept.size()] != '.') return false;
  if (!name.ends_with(kTemporaryEnd)) return false;
  const std::string_view digits = name.substr(2 + kept.size(), 16);
  return std::all_of(digits.begin(), digits.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
  });
}

void removeLeftTemporaries(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const std::string leaf = slash == std::string::npos ? path : path.substr(slash + 1);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    ::close(fd);
    return;
  }
  // Collected first: removing entries while the folder is read may skip others.
  std::vector<std::string> left;
  while (const dirent* entry = ::readdir(dir))
    if (isTemporaryOf(entry->d_name, leaf)) left.emplace_back(entry->d_name);
  for (const std::string& name : left) removeIfNoWriter(fd, name);
  ::closedir(dir);
}

bool writeFile(const std::string& path, std::span<const uint8_t> data, std::string* why) {
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  std::string leaf = slash == std::string::npos ? path : path.substr(slash + 1);
  if (leaf.empty() || leaf == "." || leaf == "..") return fail(why, std::strerror(EISDIR));
  FolderHandle dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0) return fail(why, std::strerror(errno));
  return writeInFolder(dir.get(), leaf, data, why);
}

bool writeFileWithin(const std::string& folder, std::string_view relative, std::span<const uint8_t> data,
                     bool makeFolders, std::string* why) {
  std::vector<std::string> parts;
  if (relative.starts_with('/')) return fail(why, "the name leads outside " + folder);
  for (size_t start = 0; start <= relative.size();) {
    size_t end = std::min(relative.find('/', start), relative.size());
    std::string part(relative.substr(start, end - start));
    if (part == "..") return fail(why, "the name leads outside " + folder);
    if (!part.empty() && part != ".") parts.push_back(std::move(part));
    start = end + 1;
  }
  if (parts.empty() || relative.ends_with('/')) return fail(why, std::strerror(EISDIR));
  FolderHandle dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0) return fail(why, std::strerror(errno));
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    const char* name = parts[i].c_str();
    const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int next = ::openat(dir.get(), name, flags);
    if (next < 0 && errno == ENOENT && makeFolders) {
      if (::mkdirat(dir.get(), name, 0777) != 0 && errno != EEXIST) return fail(why, std::strerror(errno));
      next = ::openat(dir.get(), name, flags);
    }
    if (next < 0) {
      // ELOOP or ENOTDIR: a link (or a file) where a folder should be.
      if (errno == ELOOP || errno == ENOTDIR) return fail(why, parts[i] + " is not a folder inside " + folder);
      return fail(why, std::strerror(errno));
    }
    dir.reset(next);
  }
  return writeInFolder(dir.get(), parts.back(), data, why);
}

}  // namespace zorv
