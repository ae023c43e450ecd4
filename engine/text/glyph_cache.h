// Filtered glyphs kept for reuse, so that a page drawn again (a redraw, a recomposition, the same
// characters on the next page) renders nothing with FreeType.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/glyphs/glyph_service.h"

namespace zorv::engine {

// One character cell's coverage, 0-255 per pixel, `width` bytes a row from the top.
struct FilteredGlyph {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> alpha;
};

// Keyed by (face, cell width, cell height, bold, the cell's two bytes). Size bound and reuse policy:
// the glyphs held take at most `budgetBytes` (their coverage plus a fixed charge per entry for the
// bookkeeping); when a new glyph would go over it, the least recently used glyphs are dropped until it
// fits. A glyph is always kept once made, even when it alone is larger than the budget. The default
// holds about five thousand 26x26 glyphs: many pages' worth, for a few megabytes.
class GlyphCache {
 public:
  static constexpr size_t kDefaultBudgetBytes = size_t{4} << 20;
  static constexpr size_t kEntryChargeBytes = 96;

  explicit GlyphCache(platform::GlyphService& service, size_t budgetBytes = kDefaultBudgetBytes);

  // The glyph of these two bytes in this face and cell: rendered at triple size, struck twice when
  // bold, and reduced, on the first request; from the cache afterwards. Nothing plus a reason when the
  // service refuses the face or the cell size. The glyph stays valid until the next find or clear.
  // `scale` (1 to 7): the cell is that many times a cell of the layout (text drawn at the window's
  // scale), so bold strikes `scale` pixels right, as wide as the layout's cell's strike.
  const FilteredGlyph* find(platform::FaceId face, int cellW, int cellH, bool bold, uint8_t first, uint8_t second,
                            std::string* why = nullptr, int scale = 1);

  void clear();
  size_t size() const { return index_.size(); }
  size_t bytes() const { return bytes_; }

 private:
  struct Entry {
    uint64_t key;
    FilteredGlyph glyph;
  };
  static size_t charge(const FilteredGlyph& g) { return g.alpha.size() + kEntryChargeBytes; }

  platform::GlyphService& service_;
  size_t budget_;
  size_t bytes_ = 0;
  std::list<Entry> recent_;  // most recently used first
  std::unordered_map<uint64_t, std::list<Entry>::iterator> index_;
  platform::GlyphCanvas canvas_;  // the rendering of the last miss; kept so its memory is reused
};

}  // namespace zorv::engine
