// Any bytes as what an image plug-in hands back: the first byte splits the rest into the header
// block and the pixel block. The checks refuse them or give a BMP file the BMP reader takes whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/graphics/bmp_file.h"
#include "engine/graphics/surface.h"
#include "engine/media/dib_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zorv::engine;
  if (size < 1) return 0;
  std::span<const uint8_t> rest(data + 1, size - 1);
  // Header blocks of 40 bytes and a little more are the interesting ones: offer those most often.
  size_t cut = std::min<size_t>(rest.size(), data[0] < 200 ? 40 + data[0] * 4 : data[0]);
  auto file = bmpFromDib(rest.first(cut), rest.subspan(cut), nullptr);
  if (!file) return 0;
  Surface s;
  if (!decodeBmp(*file, s, nullptr)) return 0;
  if (s.bits.size() != static_cast<size_t>(s.stride()) * s.height) std::abort();
  return 0;
}
