// What the layer commands do once their operands are read: each changes one layer and marks the
// screen area it changed in DirtyRect. None shows anything; the effect operands that follow (or a
// later `print`) do.
//
// Sprite numbers outside 0..255 (and csp numbers below -1) and sprite levels outside -1..255 never
// reach the tables: they are script errors, "スプライト番号%dは0～255の範囲外です。" and
// "透明度%dは-1～255の範囲外です。" under "エラー".
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zorv::engine {

struct Engine;

// `bg` with an image tag: loaded opaque into bgSurface, centred on black unless it is 640 x 480.
void setBackgroundImage(Engine& e, std::string_view tag);
// `bg` with a colour ("#rrggbb", "black", "white", kept in bgName as written): bgSurface becomes the
// screen, or the background window when one is set, filled with it.
void setBackgroundColour(Engine& e, std::string_view name, uint32_t rgb);
// The rest of `bg`: the standing pictures go, the whole screen is marked.
void finishBackground(Engine& e);

// The standing picture slot of a letter (l, c, r in either case), or -1.
int standSlotOf(char letter);
void loadStand(Engine& e, int slot, std::string_view tag);
// Slot -1 clears all three.
void clearStand(Engine& e, int slot);
void setStandLevel(Engine& e, int slot, int32_t level);

void loadSprite(Engine& e, int32_t n, std::string_view tag, int32_t x, int32_t y, std::optional<int32_t> level,
                bool visible);
// -1 clears every sprite; an undefined sprite is ignored.
void clearSprite(Engine& e, int32_t n);
void showSprite(Engine& e, int32_t n, int32_t visible);
void moveSprite(Engine& e, int32_t n, int32_t dx, int32_t dy, std::optional<int32_t> dlevel);

// nullopt turns the filter off.
void setMonochrome(Engine& e, std::optional<uint32_t> tintRgb);
void setNega(Engine& e, int32_t mode);

}  // namespace zorv::engine
