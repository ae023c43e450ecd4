// Any bytes as a BMP file: decoding either refuses them or yields a picture whose buffers match its
// header, which is then drawn and copied so that a wrong size would be caught by the sanitizers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/graphics/bmp_file.h"
#include "engine/graphics/surface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zorv::engine;
  std::span<const uint8_t> file(data, size);
  Surface s;
  auto used = bmpBytesUsed(file, nullptr);
  if (!decodeBmp(file, s, nullptr)) return 0;
  if (!used || s.bits.size() != static_cast<size_t>(s.stride()) * s.height ||
      s.colours.size() != static_cast<size_t>(s.paletteEntries) * 4)
    std::abort();
  Surface screen;
  screen.create(64, 48);
  s.transMode = static_cast<TransMode>(size % 4);
  s.alphaLevel = size % 3 == 0 ? -1 : static_cast<int>(size % 256);
  s.drawTo(screen, nullptr, -3, -2);
  screen.copyFrom(0, 0, 64, 48, s, 1, 1);
  return 0;
}
