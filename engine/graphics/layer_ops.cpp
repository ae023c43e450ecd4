/*
 * Carries out the background, standing picture and sprite commands by changing slots in e.graphics
 * and growing the dirty rectangle. A slot's old area is marked before its picture is replaced or
 * released, because markPicture takes the size from the Surface; the new area is marked once size
 * and position are set. noteAnimation follows a change of name or picture, so that the list of
 * animated pictures matches the slots. The two background setters mark nothing themselves, so
 * finishBackground has to follow them.
 */
#include "engine/graphics/layer_ops.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/error_box.h"
#include "engine/graphics/graphics_texts.h"
#include "engine/graphics/image_loader.h"
#include "engine/graphics/layers.h"

namespace zorv::engine {

namespace {

SpriteSlot& sprite(Engine& e, int32_t n) {
  // The number indexes the table right below, so the check depends on errorBox not returning.
  if (n < 0 || n >= kSpriteCount) errorBox(e, title::kError, formatMessage(gfxtext::kSpriteOutOfRange.data(), n));
  return e.graphics.sprites.edit(static_cast<size_t>(n));
}

SpriteSlot& definedSprite(Engine& e, int32_t n) {
  SpriteSlot& sp = sprite(e, n);
  if (sp.name.empty()) errorBox(e, title::kError, formatMessage(gfxtext::kUndefinedSprite.data(), n));
  return sp;
}

// Positions move with the wrap-around of 32-bit script arithmetic.
int32_t wrappingAdd(int32_t a, int32_t b) {
  // Unsigned addition wraps where signed overflow would be undefined: 2147483647 + 1 gives
  // -2147483648.
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// The index comes from the address, so st must be the element of e.graphics.stands itself and not
// a copy.
int standIndex(Engine& e, const StandSlot& st) {
  return AnimationList::kStandBase + static_cast<int>(&st - &e.graphics.stands[0]);
}

void emptyStand(Engine& e, StandSlot& st) {
  markPicture(e, st.surface, st.x, st.y);
  st.surface.release();
  st.name.clear();
  noteAnimation(e, standIndex(e, st));
}

}  // namespace

void setBackgroundImage(Engine& e, std::string_view tag) {
  GraphicsState& g = e.graphics;
  g.screen.edit().bgName = std::string(tag);
  loadTag(e, g.bgSurface, tag);
  g.bgSurface.transMode = TransMode::Copy;
  if (g.bgSurface.width == 640 && g.bgSurface.height == 480) return;
  // Any other size is centred by way of scratchSurface, whose old content is lost. A 320 x 240
  // picture lands at (160, 120); an 800 pixel wide one starts at -80 and loses 80 columns on each
  // side.
  g.scratchSurface.fill(0, 0, 640, 480, 0);
  g.scratchSurface.copyFrom(320 - g.bgSurface.width / 2, 240 - g.bgSurface.height / 2, g.bgSurface.width,
                            g.bgSurface.height, g.bgSurface, 0, 0);
  g.bgSurface.create(640, 480);
  g.bgSurface.copyFrom(0, 0, 640, 480, g.scratchSurface, 0, 0);
}

void setBackgroundColour(Engine& e, std::string_view name, uint32_t rgb) {
  GraphicsState& g = e.graphics;
  g.screen.edit().bgName = std::string(name);
  const bool window = g.bgWindow.on();
  g.bgSurface.create(window ? g.bgWindow.w : 640, window ? g.bgWindow.h : 480);
  // The fill colour has red in its low byte, so the outer bytes swap: 0x123456 becomes 0x563412.
  g.bgSurface.fill(0, 0, g.bgSurface.width, g.bgSurface.height,
                   ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
}

void finishBackground(Engine& e) {
  for (size_t i = 0; i < kStandCount; ++i) {
    StandSlot& st = e.graphics.stands.edit(i);
    st.name.clear();
    st.surface.release();
    noteAnimation(e, standIndex(e, st));
  }
  // Assigned rather than grown, which makes marking each released stand needless.
  e.graphics.dirtyRect = kWholeScreen;
}

int standSlotOf(char letter) {
  switch (letter | 0x20) {
    case 'l': return 0;
    case 'c': return 1;
    case 'r': return 2;
    default: return -1;
  }
}

void loadStand(Engine& e, int slot, std::string_view tag) {
  GraphicsState& g = e.graphics;
  StandSlot& st = g.stands.edit(static_cast<size_t>(slot));
  markPicture(e, st.surface, st.x, st.y);
  st.name = std::string(tag);
  loadTag(e, st.surface, tag);
  noteAnimation(e, AnimationList::kStandBase + slot);
  // Centred on the slot's column with its foot on the underline: centre 320, underline 480 and a
  // 200 x 400 cell give the corner (220, 80).
  st.x = g.standCentre[slot] - st.surface.cellWidth() / 2;
  st.y = g.underline - st.surface.height;
  markPicture(e, st.surface, st.x, st.y);
}

void clearStand(Engine& e, int slot) {
  if (slot < 0) {
    for (size_t i = 0; i < kStandCount; ++i) emptyStand(e, e.graphics.stands.edit(i));
    return;
  }
  emptyStand(e, e.graphics.stands.edit(static_cast<size_t>(slot)));
}

void setStandLevel(Engine& e, int slot, int32_t level) {
  StandSlot& st = e.graphics.stands.edit(static_cast<size_t>(slot));
  // Clamps where loadSprite reports an error: 300 becomes 255 and -1 becomes 0.
  st.surface.alphaLevel = std::clamp(level, 0, 255);
  markPicture(e, st.surface, st.x, st.y);
}

void loadSprite(Engine& e, int32_t n, std::string_view tag, int32_t x, int32_t y, std::optional<int32_t> level,
                bool visible) {
  SpriteSlot& sp = sprite(e, n);
  // Both range checks come before the slot changes, so a bad operand leaves the old sprite as it
  // was.
  if (level && (*level < -1 || *level > 255))
    errorBox(e, title::kError, formatMessage(gfxtext::kLevelOutOfRange.data(), *level));
  if (!sp.name.empty() && sp.visible) markPicture(e, sp.surface, sp.x, sp.y);
  sp.name = std::string(tag);
  loadTag(e, sp.surface, tag);
  noteAnimation(e, n);
  sp.x = x;
  sp.y = y;
  sp.visible = visible ? 1 : 0;
  if (visible) markPicture(e, sp.surface, x, y);
  if (level) sp.surface.alphaLevel = *level;
}

void clearSprite(Engine& e, int32_t n) {
  auto clear = [&](SpriteSlot& sp) {
    if (sp.name.empty()) return;
    if (sp.visible) markPicture(e, sp.surface, sp.x, sp.y);
    sp.name.clear();
    sp.surface.release();
    noteAnimation(e, static_cast<int>(&sp - &e.graphics.sprites[0]));
  };
  if (n == -1) {
    for (size_t i = 0; i < kSpriteCount; ++i)
      if (!e.graphics.sprites[i].name.empty()) clear(e.graphics.sprites.edit(i));
    return;
  }
  clear(sprite(e, n));
}

void showSprite(Engine& e, int32_t n, int32_t visible) {
  SpriteSlot& sp = definedSprite(e, n);
  if (sp.visible == visible) return;
  sp.visible = visible;
  markPicture(e, sp.surface, sp.x, sp.y);
}

void moveSprite(Engine& e, int32_t n, int32_t dx, int32_t dy, std::optional<int32_t> dlevel) {
  SpriteSlot& sp = definedSprite(e, n);
  if (sp.visible) markPicture(e, sp.surface, sp.x, sp.y);
  sp.x = wrappingAdd(sp.x, dx);
  sp.y = wrappingAdd(sp.y, dy);
  if (sp.visible) markPicture(e, sp.surface, sp.x, sp.y);
  if (dlevel) {
    // A level of -1 counts as 255 here, so a change of -55 gives 200; the sum is 64-bit so that a
    // huge change cannot overflow before the clamp.
    int64_t level = sp.surface.alphaLevel == -1 ? 255 : sp.surface.alphaLevel;
    sp.surface.alphaLevel = static_cast<int32_t>(std::clamp<int64_t>(level + *dlevel, 0, 255));
  }
}

void setMonochrome(Engine& e, std::optional<uint32_t> tintRgb) {
  ScreenSettings& screen = e.graphics.screen.edit();
  screen.monochrome = tintRgb.has_value();
  if (tintRgb) {
    screen.tintR = static_cast<uint8_t>(*tintRgb >> 16);
    screen.tintG = static_cast<uint8_t>(*tintRgb >> 8);
    screen.tintB = static_cast<uint8_t>(*tintRgb);
  }
  markDirty(e, 0, 0, 639, 479);
}

void setNega(Engine& e, int32_t mode) {
  // compose inverts before the tint for mode 1 and after it for mode 2; other values invert
  // nothing.
  e.graphics.screen.edit().negaMode = mode;
  markDirty(e, 0, 0, 639, 479);
}

}  // namespace zorv::engine
