#include "engine/text/glyph_cache.h"

#include "engine/graphics/mul_table.h"
#include "engine/text/glyph_filter.h"

namespace zorv::engine {

using platform::GlyphService;

namespace {

// The canvas drawn over itself `pixels` to the right, as overstrike() does it one pixel right.
void strikeBy(platform::GlyphCanvas& canvas, int pixels) {
  std::vector<uint8_t> was;
  for (int y = 0; y < canvas.height; ++y) {
    uint8_t* row = canvas.row(y);
    was.assign(row, row + canvas.width);
    for (int x = pixels; x < canvas.width; ++x) row[x] = static_cast<uint8_t>(was[x] + mulTable[was[x - pixels]][255 - was[x]]);
  }
}

}  // namespace

GlyphCache::GlyphCache(GlyphService& service, size_t budgetBytes) : service_(service), budget_(budgetBytes) {}

const FilteredGlyph* GlyphCache::find(platform::FaceId face, int cellW, int cellH, bool bold, uint8_t first,
                                      uint8_t second, std::string* why, int scale) {
  const bool valid = face >= 0 && face < (1 << 20) && cellW >= 1 && cellH >= 1 && cellW <= GlyphService::kMaxCellWidth &&
                     cellH <= GlyphService::kMaxCellHeight && scale >= 1 && scale <= 7;
  if (!valid) {
    service_.renderCell(face, cellW, cellH, bold, first, second, canvas_, why);  // refuses, with the reason
    return nullptr;
  }
  // 3 bits of scale, 20 of face, 10 and 9 of the cell (up to 640 x 480), 1 of bold, 16 of the two bytes.
  const uint64_t key = uint64_t(scale) << 56 | uint64_t(face) << 36 | uint64_t(cellW) << 26 | uint64_t(cellH) << 17 | uint64_t(bold) << 16 |
                       uint64_t(first) << 8 | second;
  if (auto it = index_.find(key); it != index_.end()) {
    recent_.splice(recent_.begin(), recent_, it->second);
    return &it->second->glyph;
  }
  if (!service_.renderCell(face, cellW, cellH, bold, first, second, canvas_, why)) return nullptr;
  // Bold text is drawn a second time, one pixel right (at the layout's size).
  if (bold && scale == 1) platform::overstrike(canvas_);
  if (bold && scale > 1) strikeBy(canvas_, scale);
  FilteredGlyph glyph{cellW, cellH, std::vector<uint8_t>(static_cast<size_t>(cellW) * static_cast<size_t>(cellH))};
  reduceGlyph(canvas_, cellW, cellH, glyph.alpha.data(), cellW);

  const size_t cost = charge(glyph);
  while (!recent_.empty() && bytes_ + cost > budget_) {
    bytes_ -= charge(recent_.back().glyph);
    index_.erase(recent_.back().key);
    recent_.pop_back();
  }
  recent_.push_front(Entry{key, std::move(glyph)});
  index_.emplace(key, recent_.begin());
  bytes_ += cost;
  return &recent_.front().glyph;
}

void GlyphCache::clear() {
  recent_.clear();
  index_.clear();
  bytes_ = 0;
}

}  // namespace zorv::engine
