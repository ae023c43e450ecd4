// Reading files that come from outside: a game folder, the user's settings, a tape. Only a regular
// file is read, so a FIFO cannot hang the program and a device cannot feed it without end, and never
// more than the limit of its kind, so a huge file cannot eat the memory. Anything else is refused
// with a reason, the way a missing file is.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zorv {

// The limits of the kinds of files read whole. Each is far above what a well-formed file of its kind
// holds.
inline constexpr uint64_t kSettingsFileLimit = uint64_t{1} << 20;  // INI and registry files, cursors
inline constexpr uint64_t kTapeFileLimit = uint64_t{16} << 20;
inline constexpr uint64_t kToolInputLimit = uint64_t{256} << 20;  // what the tools are given to work on
inline constexpr uint64_t kNoSizeLimit = UINT64_MAX;             // readers that take only what they need

class RegularFile {
 public:
  // Opens path for reading. The open does not block (a FIFO's would wait for a writer), and the
  // opened descriptor must be a regular file of at most `limit` bytes; otherwise nothing, with a
  // reason ("not a regular file", "larger than N bytes", or the system's).
  static std::optional<RegularFile> open(const std::string& path, uint64_t limit, std::string* why = nullptr);

  RegularFile(RegularFile&& other) noexcept : fd_(other.fd_), size_(other.size_), limit_(other.limit_) {
    other.fd_ = -1;
  }
  RegularFile& operator=(RegularFile&&) = delete;
  RegularFile(const RegularFile&) = delete;
  ~RegularFile();

  // The size when opened.
  uint64_t size() const { return size_; }
  // The open descriptor, for a library that reads the file itself; it stays this object's to close.
  int descriptor() const { return fd_; }
  // Reads into `into` from the current position until it is full or the file ends: the number of
  // bytes read, or -1 on a read error.
  long read(std::span<uint8_t> into);
  // The rest of the file. Fails ("larger than N bytes") when it grew past the limit since the open.
  std::optional<std::vector<uint8_t>> readRest(std::string* why = nullptr);

 private:
  RegularFile(int fd, uint64_t size, uint64_t limit) : fd_(fd), size_(size), limit_(limit) {}
  int fd_;
  uint64_t size_;
  uint64_t limit_;
};

}  // namespace zorv
