/*
 * Supplies filtered glyph cells from a glyph service and cache that are made on first use and kept
 * in the text state. selectGlyphFont has to find a face before the cell lookups return anything,
 * since they use the face it remembered. Without a service the lookups give null and the face list
 * is empty; the reason goes to stderr once.
 */
#include "engine/text/text_glyphs.h"

#include <cstdio>

#include "engine/core/engine.h"

namespace zorv::engine {

namespace {

TextGlyphs& glyphsOf(Engine& e) {
  if (!e.text.glyphs) {
    auto g = std::make_shared<TextGlyphs>();
    std::string why;
    g->service = platform::GlyphService::create(platform::GlyphServiceSetup::fromEnvironment(), &why);
    if (g->service) {
      g->cache = std::make_unique<GlyphCache>(*g->service);
    } else {
      std::fprintf(stderr, "zorvel: no text can be drawn: %s\n", why.c_str());
      g->reported = true;
    }
    e.text.glyphs = std::move(g);
  }
  return *e.text.glyphs;
}

}  // namespace

bool selectGlyphFont(Engine& e) {
  TextGlyphs& g = glyphsOf(e);
  if (!g.service) return false;
  const std::string& name = e.text.window->fontFace;
  // Only a found face is reused: after a failure the same name is searched for again at the next
  // call, without a second report.
  if (g.face && g.faceName == name) return true;
  std::string why;
  g.face = g.service->findFace(name, &why);
  g.faceName = name;
  if (!g.face && !g.reported) {
    std::fprintf(stderr, "zorvel: no text can be drawn: %s\n", why.c_str());
    g.reported = true;
  }
  return g.face.has_value();
}

std::vector<std::string> glyphFaces(Engine& e) {
  TextGlyphs& g = glyphsOf(e);
  if (!g.service) return {};
  return g.service->fixedPitchFaces();
}

const FilteredGlyph* cellGlyph(Engine& e, uint8_t first, uint8_t second) {
  const TextWindow& w = *e.text.window;
  return cellGlyphSized(e, first, second, w.fontW, w.fontH, w.bold != 0);
}

const FilteredGlyph* cellGlyphSized(Engine& e, uint8_t first, uint8_t second, int32_t w, int32_t h, bool bold) {
  TextGlyphs& g = glyphsOf(e);
  if (!g.cache || !g.face) return nullptr;
  return g.cache->find(*g.face, w, h, bold, first, second);
}

const FilteredGlyph* cellGlyphScaled(Engine& e, uint8_t first, uint8_t second, int32_t w, int32_t h, bool bold, int scale) {
  TextGlyphs& g = glyphsOf(e);
  // The limit of 65536 is tested before multiplying, which keeps the products within int for
  // scales up to 32767.
  if (!g.cache || !g.face || w <= 0 || h <= 0 || w > (1 << 16) || h > (1 << 16)) return nullptr;
  return g.cache->find(*g.face, w * scale, h * scale, bold, first, second, nullptr, scale);
}

}  // namespace zorv::engine
