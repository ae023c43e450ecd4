#include "common/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace zorv {

namespace {

bool fail(std::string* why, std::string reason) {
  if (why) *why = std::move(reason);
  return false;
}

std::string tooLarge(uint64_t limit) { return "larger than " + std::to_string(limit) + " bytes"; }

}  // namespace

std::optional<RegularFile> RegularFile::open(const std::string& path, uint64_t limit, std::string* why) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    fail(why, std::strerror(errno));
    return std::nullopt;
  }
  struct stat st{};
  std::string reason;
  if (::fstat(fd, &st) != 0)
    reason = std::strerror(errno);
  else if (!S_ISREG(st.st_mode))
    reason = "not a regular file";
  else if (static_cast<uint64_t>(st.st_size) > limit)
    reason = tooLarge(limit);
  // Reads of a regular file never block; the flag goes only so that nothing later sees EAGAIN.
  else if (int flags = ::fcntl(fd, F_GETFL); flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
    reason = std::strerror(errno);
  if (!reason.empty()) {
    ::close(fd);
    fail(why, reason);
    return std::nullopt;
  }
  return RegularFile(fd, static_cast<uint64_t>(st.st_size), limit);
}

RegularFile::~RegularFile() {
  if (fd_ >= 0) ::close(fd_);
}

long RegularFile::read(std::span<uint8_t> into) {
  size_t got = 0;
  while (got < into.size()) {
    ssize_t n = ::read(fd_, into.data() + got, into.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return static_cast<long>(got);
}

std::optional<std::vector<uint8_t>> RegularFile::readRest(std::string* why) {
  // The size at the open is only a hint: the file may have grown or shrunk since, and some system
  // files report 0. Reading goes on to the end, but never past one byte over the limit.
  std::vector<uint8_t> data;
  uint8_t chunk[65536];
  for (;;) {
    uint64_t room = limit_ == UINT64_MAX ? UINT64_MAX : limit_ + 1 - data.size();
    long n = read(std::span<uint8_t>(chunk, static_cast<size_t>(std::min<uint64_t>(sizeof chunk, room))));
    if (n < 0) {
      fail(why, "read error");
      return std::nullopt;
    }
    if (n == 0) break;
    data.insert(data.end(), chunk, chunk + n);
    if (data.size() > limit_) {
      fail(why, tooLarge(limit_));
      return std::nullopt;
    }
  }
  return data;
}

}  // namespace zorv
