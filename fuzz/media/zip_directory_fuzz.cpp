// Any bytes as a zip archive whose directory the archive plug-in reads to find its entries: the
// reader gives offsets inside the file, or none, and never reads past what it was given.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "plugins/archive/zip_directory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const int fd = ::memfd_create("zip", MFD_CLOEXEC);
  if (fd < 0 || ::ftruncate(fd, 0) != 0 || ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) return 0;
  for (const auto& [name, offset] : zorv::archive::zipLocalHeaders(fd, size))
    if (offset >= size) std::abort();
  return 0;
}
