/*
 * Turns UTF-8 text into glyphs blended onto a canvas. create() asks fontconfig for a font file and
 * a face index, opens that face with FreeType and hands it to the new object. measure() and draw()
 * both go through run(), which decodes one code point at a time, loads its glyph and moves a pen,
 * so width and drawing follow the same steps. The FreeType face holds the current pixel size and a
 * single glyph slot, so calls on one object share state and must not overlap.
 */
#include "platform/sdl/text_renderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>

namespace zorv::platform {

namespace {

// The families asked for, best first; fontconfig falls back to whatever covers Japanese.
constexpr const char* kFacePattern = "IPAPGothic,IPAGothic,Noto Sans CJK JP,sans-serif:lang=ja";

// Decodes one code point and advances; malformed bytes give U+FFFD and move on by one.
char32_t nextCodePoint(std::string_view s, size_t& i) {
  auto b = static_cast<unsigned char>(s[i]);
  // The lead byte's top bits give the sequence length: 0xE3 >> 4 is 14, so 3 bytes. A stray
  // continuation byte (0x80 to 0xBF) matches no case and gives 0.
  int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
  if (len == 0 || i + len > s.size()) {
    ++i;
    return 0xFFFD;
  }
  // The mask keeps the lead byte's payload bits. For E3 81 82 it is 0x7F >> 3 = 0x0F, leaving 3;
  // the loop then makes 0xC1 and finally 0x3042.
  char32_t c = len == 1 ? b : b & (0x7F >> len);
  for (int k = 1; k < len; ++k) {
    auto t = static_cast<unsigned char>(s[i + k]);
    if ((t & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    c = (c << 6) | (t & 0x3F);
  }
  i += len;
  return c;
}

}  // namespace

struct TextRenderer::Library {
  FT_Library ft = nullptr;
  FT_Face face = nullptr;
  // The face goes first: FT_Done_FreeType also frees the faces of its library, so the other order
  // would release the face twice. Either handle may still be null when create() gives up halfway.
  ~Library() {
    if (face) FT_Done_Face(face);
    if (ft) FT_Done_FreeType(ft);
  }
};

TextRenderer::TextRenderer(std::unique_ptr<Library> lib, std::string file) : lib_(std::move(lib)), file_(std::move(file)) {}
// Defined here because deleting lib_ needs the complete Library type, which the header only
// declares.
TextRenderer::~TextRenderer() = default;

std::unique_ptr<TextRenderer> TextRenderer::create(std::string* why) {
  auto fail = [&](std::string reason) -> std::unique_ptr<TextRenderer> {
    if (why) *why = std::move(reason);
    return nullptr;
  };
  std::string file;
  int index = 0;
  if (FcConfig* config = FcInitLoadConfigAndFonts()) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(kFacePattern));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
      FcChar8* path = nullptr;
      // The path belongs to the match, so it is copied into file before FcPatternDestroy.
      if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) file = reinterpret_cast<char*>(path);
      // A font collection holds several faces in one file; index picks the matched one and stays 0
      // when the pattern has none.
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
  }
  if (file.empty()) return fail("fontconfig found no font for the menu (install a Japanese gothic font)");
  auto lib = std::make_unique<Library>();
  if (FT_Init_FreeType(&lib->ft) != 0) return fail("FreeType cannot start");
  if (FT_New_Face(lib->ft, file.c_str(), index, &lib->face) != 0) return fail("FreeType cannot open the font " + file);
  return std::unique_ptr<TextRenderer>(new TextRenderer(std::move(lib), file));
}

bool TextRenderer::setSize(int pixelSize) {
  if (pixelSize == size_) return true;
  // Width 0 means the same as the height. size_ changes only on success, so a refused size is
  // tried again at the next call.
  if (FT_Set_Pixel_Sizes(lib_->face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
  size_ = pixelSize;
  return true;
}

int TextRenderer::lineHeight(int pixelSize) {
  if (!setSize(pixelSize)) return pixelSize;
  const FT_Size_Metrics& m = lib_->face->size->metrics;
  // FreeType metrics are in 1/64 pixel and the descender is normally negative, so subtracting it
  // adds its depth: (1408 + 384) >> 6 = 28.
  return static_cast<int>((m.ascender - m.descender) >> 6);
}

int TextRenderer::measure(std::string_view utf8, int pixelSize) {
  return run(nullptr, 0, 0, utf8, pixelSize, 0);
}

int TextRenderer::draw(Canvas& canvas, int x, int yTop, std::string_view utf8, int pixelSize, uint32_t rgb) {
  return run(&canvas, x, yTop, utf8, pixelSize, rgb);
}

int TextRenderer::run(Canvas* canvas, int x, int yTop, std::string_view utf8, int pixelSize, uint32_t rgb) {
  if (!setSize(pixelSize)) return 0;
  FT_Face face = lib_->face;
  const int baseline = yTop + static_cast<int>(face->size->metrics.ascender >> 6);
  int pen = x;
  for (size_t i = 0; i < utf8.size();) {
    char32_t c = nextCodePoint(utf8, i);
    FT_Int32 flags = canvas ? FT_LOAD_RENDER : FT_LOAD_DEFAULT;
    // A glyph that fails to load adds no width; i has already moved on, so the loop still ends.
    if (FT_Load_Char(face, c, flags) != 0) continue;
    FT_GlyphSlot g = face->glyph;
    // The loops read one coverage byte per pixel, which holds for the gray mode only.
    if (canvas && g->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
      for (unsigned row = 0; row < g->bitmap.rows; ++row) {
        // Rows are pitch bytes apart, which can differ from the width. The cast keeps the product
        // signed, as pitch is.
        const unsigned char* src = g->bitmap.buffer + static_cast<ptrdiff_t>(row) * g->bitmap.pitch;
        for (unsigned col = 0; col < g->bitmap.width; ++col)
          canvas->blend(pen + g->bitmap_left + static_cast<int>(col), baseline - g->bitmap_top + static_cast<int>(row),
                        src[col], rgb);
      }
    }
    // Each advance is cut to whole pixels: 864 / 64 = 13.5 moves the pen by 13.
    pen += static_cast<int>(g->advance.x >> 6);
  }
  return pen - x;
}

}  // namespace zorv::platform
