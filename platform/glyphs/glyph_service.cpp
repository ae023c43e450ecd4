#include "platform/glyphs/glyph_service.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdlib>
#include <map>
#include <unordered_map>

#include "common/sjis.h"
#include "platform/glyphs/font_catalog.h"

namespace zorv::platform {

namespace {

// Outlines only, unhinted: a cell is rendered three times larger than it is shown and then filtered,
// so hinting buys nothing, and without it the pixels depend on fewer of FreeType's settings (its
// hinting engine and its choices of embedded bitmaps).
constexpr FT_Int32 kLoadFlags = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;

constexpr char32_t kNoCharacter = 0;
constexpr char32_t kNotLooked = 0xFFFFFFFF;

// The one code point of a UTF-8 text, or kNoCharacter when it holds anything else.
char32_t onlyCodePoint(const std::string& s) {
  if (s.empty()) return kNoCharacter;
  auto b = [&](size_t i) { return static_cast<char32_t>(static_cast<uint8_t>(s[i])); };
  char32_t c;
  size_t len;
  if (b(0) < 0x80) c = b(0), len = 1;
  else if ((b(0) >> 5) == 6) c = b(0) & 0x1F, len = 2;
  else if ((b(0) >> 4) == 14) c = b(0) & 0x0F, len = 3;
  else if ((b(0) >> 3) == 30) c = b(0) & 0x07, len = 4;
  else return kNoCharacter;
  if (s.size() != len) return kNoCharacter;
  for (size_t i = 1; i < len; ++i) c = (c << 6) | (b(i) & 0x3F);
  return c;
}

}  // namespace

struct GlyphService::Impl {
  struct Face {
    FontRef ref;
    FT_Face ft = nullptr;
    // The scale last set, so that a run of cells of one size sets it once.
    int cellW = 0, cellH = 0;
    FT_Pos baseline = 0;        // pixels from the top of the canvas, 26.6
    FT_Pos boldStrength = 0;    // 26.6
  };

  FT_Library ft = nullptr;
  std::unique_ptr<FontCatalog> catalog;  // empty when a file is pinned
  std::vector<Face> faces;
  std::map<std::pair<std::string, int>, FaceId> byFile;
  std::unordered_map<std::string, FaceId> byName;  // Shift-JIS name -> face
  std::optional<FaceId> fallback;
  std::optional<std::vector<std::string>> listing;
  // Shift-JIS code (lead << 8 | trail, or the single byte) -> code point; filled as codes are met.
  std::vector<char32_t> codePoints = std::vector<char32_t>(0x10000, kNotLooked);

  ~Impl() {
    for (Face& f : faces)
      if (f.ft) FT_Done_Face(f.ft);
    if (ft) FT_Done_FreeType(ft);
  }

  std::optional<FaceId> open(const FontRef& ref, std::string* why) {
    auto key = std::make_pair(ref.file, ref.index);
    if (auto it = byFile.find(key); it != byFile.end()) return it->second;
    Face face{ref};
    if (FT_New_Face(ft, ref.file.c_str(), ref.index, &face.ft) != 0 || !face.ft) {
      if (why) *why = "FreeType cannot open the font " + ref.file;
      return std::nullopt;
    }
    if (!FT_IS_SCALABLE(face.ft) || FT_Select_Charmap(face.ft, FT_ENCODING_UNICODE) != 0) {
      FT_Done_Face(face.ft);
      if (why) *why = "the font " + ref.file + " has no scalable Unicode outlines";
      return std::nullopt;
    }
    auto id = static_cast<FaceId>(faces.size());
    faces.push_back(face);
    byFile.emplace(key, id);
    return id;
  }

  char32_t codePoint(uint16_t code, bool doubleByte) {
    char32_t& slot = codePoints[code];
    if (slot != kNotLooked) return slot;
    std::string bytes = doubleByte ? std::string{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)}
                                   : std::string(1, static_cast<char>(code));
    char32_t c = onlyCodePoint(sjisToUtf8(bytes));
    if (c == 0xFFFD || c < 0x20 || c == 0x7F) c = kNoCharacter;
    slot = c;
    return c;
  }

  // Scales the face so that its ascent plus descent fills three cell heights and a full-width
  // character three cell widths: the font a fixed cell asks for, at triple size.
  bool scale(Face& f, int cellW, int cellH) {
    if (f.cellW == cellW && f.cellH == cellH) return true;
    FT_Face face = f.ft;
    FT_Long ascent = face->ascender, descent = -face->descender;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        os2 && os2->usWinAscent + os2->usWinDescent > 0) {
      ascent = os2->usWinAscent;
      descent = os2->usWinDescent;
    }
    if (ascent + descent <= 0) ascent = face->units_per_EM, descent = 0;
    const FT_Long em = face->units_per_EM;
    // 26.6 em sizes; a full-width character is two of the half-width average widths.
    FT_F26Dot6 emH = static_cast<FT_F26Dot6>(static_cast<int64_t>(3 * cellH) * em * 64 / (ascent + descent));
    FT_F26Dot6 emW = static_cast<FT_F26Dot6>(static_cast<int64_t>(2 * (3 * cellW / 2)) * 64);
    if (emW < 64) emW = 64;  // a one-pixel-wide cell still gets a font of some width
    if (FT_Set_Char_Size(face, emW, emH, 72, 72) != 0) return false;
    f.baseline = FT_MulFix(ascent, face->size->metrics.y_scale);
    f.boldStrength = FT_MulFix(em, face->size->metrics.x_scale) / 24;
    f.cellW = cellW;
    f.cellH = cellH;
    return true;
  }

  // Draws one character with its pen at x (pixels) into the canvas. FreeType's rasteriser writes
  // into the canvas itself: no bitmap of its own to allocate and copy, and the canvas's edges clip.
  void draw(Face& f, char32_t c, int penX, bool bold, GlyphCanvas& canvas) {
    FT_UInt index = FT_Get_Char_Index(f.ft, c);
    if (index == 0 || FT_Load_Glyph(f.ft, index, kLoadFlags) != 0) return;
    FT_GlyphSlot slot = f.ft->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return;
    if (bold) FT_Outline_EmboldenXY(&slot->outline, f.boldStrength, 0);
    // The outline's origin goes to the pen on the baseline; the bitmap's rows count from its bottom.
    const FT_Pos baselineRow = (f.baseline + 32) >> 6;
    FT_Outline_Translate(&slot->outline, static_cast<FT_Pos>(penX) * 64, (canvas.height - baselineRow) * 64);
    FT_Bitmap target{};
    target.rows = static_cast<unsigned>(canvas.height);
    target.width = static_cast<unsigned>(canvas.width);
    target.pitch = canvas.width;
    target.buffer = canvas.pixels.data();
    target.num_grays = 256;
    target.pixel_mode = FT_PIXEL_MODE_GRAY;
    FT_Outline_Get_Bitmap(ft, &slot->outline, &target);
  }
};

GlyphServiceSetup GlyphServiceSetup::fromEnvironment() {
  GlyphServiceSetup setup;
  if (const char* file = std::getenv("ZORV_FONT_FILE")) setup.fontFile = file;
  return setup;
}

GlyphService::GlyphService(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
GlyphService::~GlyphService() = default;

std::unique_ptr<GlyphService> GlyphService::create(const GlyphServiceSetup& setup, std::string* why) {
  auto impl = std::make_unique<Impl>();
  if (FT_Init_FreeType(&impl->ft) != 0) {
    if (why) *why = "FreeType cannot start";
    return nullptr;
  }
  if (!setup.fontFile.empty()) {
    std::optional<FontRef> ref = FontCatalog::describeFile(setup.fontFile, why);
    if (!ref) return nullptr;
    std::optional<FaceId> face = impl->open(*ref, why);
    if (!face) return nullptr;
    impl->fallback = face;
  } else {
    impl->catalog = FontCatalog::create(setup.fontFolders, why);
    if (!impl->catalog) return nullptr;
  }
  return std::unique_ptr<GlyphService>(new GlyphService(std::move(impl)));
}

std::optional<FaceId> GlyphService::findFace(std::string_view sjisName, std::string* why) {
  Impl& m = *impl_;
  std::string name(sjisName);
  if (auto it = m.byName.find(name); it != m.byName.end()) return it->second;
  std::optional<FaceId> face;
  if (m.catalog) {
    if (std::optional<FontRef> ref = m.catalog->family(sjisToUtf8(name))) face = m.open(*ref, nullptr);
    if (!face && !m.fallback) {
      std::optional<FontRef> gothic = m.catalog->japaneseGothic();
      if (!gothic) {
        if (why) *why = "no Japanese font is installed (the package fonts-ipafont-gothic has one)";
        return std::nullopt;
      }
      m.fallback = m.open(*gothic, why);
    }
  }
  if (!face) face = m.fallback;
  if (!face) return std::nullopt;
  m.byName.emplace(std::move(name), *face);
  return face;
}

const std::vector<std::string>& GlyphService::fixedPitchFaces() {
  Impl& m = *impl_;
  if (m.listing) return *m.listing;
  std::vector<FontRef> refs;
  if (m.catalog) refs = m.catalog->fixedPitchJapanese();
  else refs.push_back(m.faces.front().ref);
  std::vector<std::string> names;
  for (const FontRef& ref : refs) {
    if (names.size() == kMaxListedFaces) break;
    std::string sjis = utf8ToSjis(ref.family);
    // A name Shift-JIS cannot spell could not be asked for again by the menu.
    if (sjis.empty() || sjis.size() > kMaxFaceNameBytes || sjisToUtf8(sjis) != ref.family) continue;
    if (std::find(names.begin(), names.end(), sjis) == names.end()) names.push_back(std::move(sjis));
  }
  m.listing = std::move(names);
  return *m.listing;
}

const std::string& GlyphService::faceFile(FaceId face) const { return impl_->faces.at(static_cast<size_t>(face)).ref.file; }

const std::string& GlyphService::faceFamily(FaceId face) const {
  return impl_->faces.at(static_cast<size_t>(face)).ref.family;
}

bool GlyphService::renderCell(FaceId face, int cellW, int cellH, bool bold, uint8_t first, uint8_t second,
                              GlyphCanvas& canvas, std::string* why) {
  Impl& m = *impl_;
  if (face < 0 || static_cast<size_t>(face) >= m.faces.size()) {
    if (why) *why = "unknown face " + std::to_string(face);
    return false;
  }
  if (cellW < 1 || cellH < 1 || cellW > kMaxCellWidth || cellH > kMaxCellHeight) {
    if (why)
      *why = "a character cell of " + std::to_string(cellW) + "x" + std::to_string(cellH) + " is outside 1x1.." +
             std::to_string(kMaxCellWidth) + "x" + std::to_string(kMaxCellHeight);
    return false;
  }
  Impl::Face& f = m.faces[static_cast<size_t>(face)];
  canvas.width = 3 * cellW;
  canvas.height = 3 * cellH;
  canvas.pixels.assign(static_cast<size_t>(canvas.width) * static_cast<size_t>(canvas.height), 0);
  ++renders_;
  if (!m.scale(f, cellW, cellH)) return true;  // a face FreeType cannot size draws nothing
  if (isLeadByte(first)) {
    char32_t c = m.codePoint(static_cast<uint16_t>(first << 8 | second), true);
    if (c != kNoCharacter) m.draw(f, c, 0, bold, canvas);
    return true;
  }
  const int half = 3 * cellW / 2;
  for (int k = 0; k < 2; ++k) {
    char32_t c = m.codePoint(k == 0 ? first : second, false);
    if (c != kNoCharacter) m.draw(f, c, k * half, bold, canvas);
  }
  return true;
}

}  // namespace zorv::platform
