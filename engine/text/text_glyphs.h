// The glyphs of the message window: one glyph service per run, made when the first character is
// drawn, and its cache of filtered cells.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/text/glyph_cache.h"

namespace zorv::engine {

struct Engine;

struct TextGlyphs {
  std::unique_ptr<platform::GlyphService> service;
  std::unique_ptr<GlyphCache> cache;
  std::string faceName;  // the name `face` was found for
  std::optional<platform::FaceId> face;
  bool reported = false;  // the reason no text can be drawn went to stderr once
};

// The face for the window's fontFace, found once per name (a drawMessage asks once per line). False
// when no Japanese face can be had: text then takes its place and time but draws nothing.
bool selectGlyphFont(Engine& e);

// The installed fixed-pitch Japanese faces the glyph service offers, for the font menu.
std::vector<std::string> glyphFaces(Engine& e);

// The window's cell for these two bytes in the selected face, cell size and weight; nothing when no
// face was selected or the cell size is not drawable.
const FilteredGlyph* cellGlyph(Engine& e, uint8_t first, uint8_t second);
// The same for a cell size and weight of the caller's (the menus' own geometry).
const FilteredGlyph* cellGlyphSized(Engine& e, uint8_t first, uint8_t second, int32_t w, int32_t h, bool bold);
// The same cell drawn `scale` times as large (text at the window's scale); nothing where the font
// cannot give that size.
const FilteredGlyph* cellGlyphScaled(Engine& e, uint8_t first, uint8_t second, int32_t w, int32_t h, bool bold, int scale);

}  // namespace zorv::engine
