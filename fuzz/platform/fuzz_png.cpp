// Any bytes as a PNG file: a picture of the size it claims, or a reason.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/png_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string why;
  auto pic = zorv::platform::decodePng(std::span<const uint8_t>(data, size), &why);
  if (pic && pic->pixels.size() != static_cast<size_t>(pic->width) * pic->height) __builtin_trap();
  if (!pic && why.empty()) __builtin_trap();
  return 0;
}
