#include "engine/graphics/bw2a.h"

#include "common/byte_io.h"
#include "engine/core/engine.h"
#include "engine/core/error_box.h"
#include "engine/graphics/bmp_file.h"
#include "engine/graphics/graphics_texts.h"
#include "platform/game_files.h"

namespace zorv::engine {

namespace {

bool columnTransparent(const Surface& mask, int x) {
  for (int y = 0; y < mask.height; ++y)
    if (mask.rowFromTop(y)[x * 3] != 255) return false;
  return true;
}

bool rowTransparent(const Surface& mask, int y) {
  const uint8_t* p = mask.rowFromTop(y);
  for (int x = 0; x < mask.width; ++x)
    if (p[x * 3] != 255) return false;
  return true;
}

Surface readPicture(Engine& e, const std::string& name) {
  std::optional<std::string> path = platform::findGameFile(name);
  if (!path) errorBox(e, gfxtext::kLoadErrorTitle, formatMessage(gfxtext::kCannotOpenFile.data(), name.c_str()));
  Surface s;
  if (loadBmp(*path, s) != LoadResult::Loaded) errorBox(e, title::kError, gfxtext::kLoadFailed);
  return s;
}

}  // namespace

std::optional<Surface> alphaFromPair(const Surface& black, const Surface& white) {
  if (black.bitCount() != 24 || white.bitCount() != 24 || black.width != white.width || black.height != white.height)
    return std::nullopt;
  const int w = black.width, h = black.height;
  // The mask: 0 where both renderings agree (opaque), else the brightness white adds (low 8 bits).
  Surface mask = white;
  for (int y = 0; y < h; ++y) {
    const uint8_t* b = black.rowFromTop(y);
    uint8_t* m = mask.rowFromTop(y);
    for (int x = 0; x < w * 3; x += 3) {
      const bool same = b[x] == m[x] && b[x + 1] == m[x + 1] && b[x + 2] == m[x + 2];
      const int added = ((m[x] + m[x + 1] + m[x + 2]) - (b[x] + b[x + 1] + b[x + 2])) / 3;
      m[x] = m[x + 1] = m[x + 2] = same ? 0 : static_cast<uint8_t>(added);
    }
  }
  int trimmed = 0;  // column pairs from the outside in that are wholly transparent
  while (trimmed < w / 2 && columnTransparent(mask, trimmed) && columnTransparent(mask, w - 1 - trimmed)) ++trimmed;
  int top = 0;  // rows from the top that are wholly transparent
  while (top < h && rowTransparent(mask, top)) ++top;
  const int keptW = w - 2 * trimmed, keptH = h - top;
  Surface out;
  out.create(2 * keptW, keptH);
  out.copyFrom(0, 0, keptW, keptH, black, trimmed, top);
  out.copyFrom(keptW, 0, keptW, keptH, mask, trimmed, top);
  return out;
}

void buildAlphaPicture(Engine& e, std::string_view baseName) {
  const std::string base(baseName);
  Surface black = readPicture(e, base + "_b.bmp");
  Surface white = readPicture(e, base + "_w.bmp");
  std::optional<Surface> picture = alphaFromPair(black, white);
  if (!picture) errorBox(e, title::kError, formatMessage(gfxtext::kBw2aMismatch.data(), base.c_str()));
  const std::string shownName = "out/" + base + ".bmp";
  // The picture goes into "out" and nowhere else: a name with "..", or a link planted for "out" or a
  // folder below it, is refused rather than followed.
  if (!writeFileWithin(".", "out/" + platform::gamePathFor(base) + ".bmp", encodeBmp(*picture), true))
    errorBox(e, title::kError, formatMessage(gfxtext::kCannotWriteFile.data(), shownName.c_str()));
}

}  // namespace zorv::engine
