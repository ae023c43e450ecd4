// Any bytes as what a script hands the glyphs: a face name, a cell size and the bytes of character
// cells. Every request gives a glyph of the cell's size or a reason; nothing is read out of bounds.
//
// Input: 2 bytes cell width, 2 bytes cell height (little-endian, signed, so that zero, negative and
// oversized cells occur), 1 byte flags (bit 0 bold), the face name up to a NUL, then two bytes a cell.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/text/glyph_cache.h"

namespace {

zorv::platform::GlyphService& service() {
  static auto s = [] {
    std::string why;
    auto made = zorv::platform::GlyphService::create({}, &why);
    if (!made) __builtin_trap();  // the machine has no fontconfig: nothing to fuzz
    return made;
  }();
  return *s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  auto word = [&](size_t at) { return static_cast<int16_t>(data[at] | data[at + 1] << 8); };
  // Mostly cells near the usual sizes, sometimes far outside; the largest real cells cost most.
  const int w = word(0) % 700, h = word(2) % 520;
  const bool bold = data[4] & 1;
  size_t at = 5;
  std::string name;
  while (at < size && data[at] != 0 && name.size() < 100) name += static_cast<char>(data[at++]);
  ++at;
  std::string why;
  std::optional<zorv::platform::FaceId> face = service().findFace(name, &why);
  if (!face) {
    if (why.empty()) __builtin_trap();
    return 0;
  }
  // A small budget, so that eviction runs too.
  zorv::engine::GlyphCache cache(service(), 64 * 1024);
  for (int cells = 0; at + 1 < size && cells < 64; at += 2, ++cells) {
    why.clear();
    const zorv::engine::FilteredGlyph* g = cache.find(*face, w, h, bold, data[at], data[at + 1], &why);
    if (!g) {
      if (why.empty()) __builtin_trap();
      continue;
    }
    if (g->width != w || g->height != h || g->alpha.size() != static_cast<size_t>(w) * static_cast<size_t>(h))
      __builtin_trap();
  }
  return 0;
}
