#include "engine/text/line_cells.h"

#include <algorithm>
#include <bitset>

#include "common/sjis.h"
#include "engine/core/engine.h"
#include "engine/graphics/mul_table.h"
#include "engine/text/glyph_blend.h"
#include "engine/text/sharp_text.h"
#include "engine/text/text_glyphs.h"
#include "engine/text/text_texts.h"

namespace zorv::engine {

namespace {

constexpr int kLookaheadSteps = 128;

bool inSet(std::string_view set, Char2 c) {
  for (size_t i = 0; i + 1 < set.size(); i += 2)
    if (static_cast<uint8_t>(set[i]) == c.first && static_cast<uint8_t>(set[i + 1]) == c.second) return true;
  return false;
}

}  // namespace

void blendGlyph(Engine& e, const FilteredGlyph& g, int x, int y, Rgb colour, bool shadow, bool recordLayers) {
  TextState& t = e.text;
  Surface& front = e.graphics.frontSurface;
  if (recordLayers) {
    // Page text: the vector kernel writes the coverage map, the colour layer and the front picture
    // in one pass. Both pictures are stored bottom up.
    Surface& layer = t.colourLayer;
    const GlyphCellTarget to{t.glyphAlpha.data() + static_cast<size_t>(y) * kScreenWidth + x, kScreenWidth,
                             layer.rowFromTop(y) + x * 3, -static_cast<ptrdiff_t>(layer.stride()),
                             front.rowFromTop(y) + x * 3, -static_cast<ptrdiff_t>(front.stride())};
    activeGlyphCellKernel().blendCell(g.alpha.data(), g.width, g.height, to, colour.b, colour.g, colour.r, shadow);
    return;
  }
  // A menu's item over the page leaves the text layers as they are: the front picture only, by the
  // same arithmetic as the kernel. Most of a cell is uncovered, and an uncovered pixel leaves the
  // picture (and its right neighbour's shadow) as it is.
  const uint32_t cb = colour.b, cg = colour.g, cr = colour.r;
  for (int j = 0; j < g.height; ++j) {
    const uint8_t* alpha = g.alpha.data() + static_cast<size_t>(j) * static_cast<size_t>(g.width);
    uint8_t* d = front.rowFromTop(y + j) + x * 3;
    for (int i = 0; i < g.width; ++i) {
      const uint32_t a = alpha[i];
      if (a == 0) continue;
      const uint32_t keep = 255 - a;
      const uint32_t l[3] = {mul255(cb, a), mul255(cg, a), mul255(cr, a)};
      uint8_t* p = d + i * 3;
      for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(std::min<uint32_t>(255, mul255(p[c], keep) + l[c]));
      if (shadow)
        for (int c = 3; c < 6; ++c) p[c] = static_cast<uint8_t>(mul255(p[c], keep));
    }
  }
}

bool drawGlyphCell(Engine& e, uint8_t first, uint8_t second, int32_t fontW, int32_t fontH, bool bold, int x, int y,
                   Rgb colour, bool shadow, bool recordLayers) {
  const FilteredGlyph* g = cellGlyphSized(e, first, second, fontW, fontH, bold);
  if (!g) return false;
  blendGlyph(e, *g, x, y, colour, shadow, recordLayers);
  blendSharpCell(e, *g, first, second, fontW, fontH, bold, x, y, colour, shadow, recordLayers);
  if (recordLayers) notePageCell(e, {first, second, bold, shadow, fontW, fontH, x, y, colour});
  return true;
}

void lookAhead(std::string_view rest, std::vector<Char2>& out, bool* waitFollows) {
  out.clear();
  if (waitFollows) *waitFollows = false;
  auto at = [&](size_t i) { return i < rest.size() ? static_cast<uint8_t>(rest[i]) : uint8_t{0}; };
  for (size_t k = 0, steps = 0; steps < kLookaheadSteps && at(k) != 0; ++steps) {
    const uint8_t b = at(k);
    if (!isLeadByte(b)) {
      if (waitFollows && out.empty() && (b == '@' || b == '\\')) *waitFollows = true;
      ++k;
      continue;
    }
    if (at(k + 1) == 0) break;
    out.push_back({b, at(k + 1)});
    k += 2;
  }
}

size_t keptTogether(const std::vector<Char2>& ahead) {
  size_t keep = 0;
  while (keep + 1 < ahead.size() &&
         (inSet(texttext::kNoLineEnd, ahead[keep]) || inSet(texttext::kNoLineStart, ahead[keep + 1])))
    ++keep;
  return keep;
}

bool LazyLookAhead::step() {
  if (ended_) return false;
  auto at = [&](size_t i) { return i < rest_.size() ? static_cast<uint8_t>(rest_[i]) : uint8_t{0}; };
  const uint8_t b = at(pos_);
  if (steps_ >= kLookaheadSteps || b == 0 || (isLeadByte(b) && at(pos_ + 1) == 0)) {
    ended_ = true;
    return false;
  }
  ++steps_;
  if (!isLeadByte(b)) {
    if (count_ == 0 && (b == '@' || b == '\\')) waitFollows_ = true;
    ++pos_;
    return true;
  }
  got_[count_++] = {b, at(pos_ + 1)};
  pos_ += 2;
  return true;
}

const Char2* LazyLookAhead::at(size_t k) {
  while (count_ <= k && step()) {
  }
  return k < count_ ? &got_[k] : nullptr;
}

bool LazyLookAhead::waitFollows() {
  at(0);
  return waitFollows_;
}

namespace {

// The kinsoku sets as bit tables over the two-byte codes, so that the layout's test of every cell
// is one lookup rather than a walk over the set.
struct CharTable {
  explicit CharTable(std::string_view set) {
    for (size_t i = 0; i + 1 < set.size(); i += 2) bits.set(code({static_cast<uint8_t>(set[i]), static_cast<uint8_t>(set[i + 1])}));
  }
  static size_t code(Char2 c) { return static_cast<size_t>(c.first) << 8 | c.second; }
  bool has(Char2 c) const { return bits.test(code(c)); }
  std::bitset<65536> bits;
};

const CharTable& noLineEnd() {
  static const CharTable table(texttext::kNoLineEnd);
  return table;
}
const CharTable& noLineStart() {
  static const CharTable table(texttext::kNoLineStart);
  return table;
}

}  // namespace

size_t LazyLookAhead::keptTogether() {
  const CharTable& noEnd = noLineEnd();
  const CharTable& noStart = noLineStart();
  size_t keep = 0;
  for (;;) {
    const Char2* next = at(keep + 1);
    if (!next) return keep;
    if (!noEnd.has(got_[keep]) && !noStart.has(*next)) return keep;  // at(keep + 1) collected both
    ++keep;
  }
}

}  // namespace zorv::engine
