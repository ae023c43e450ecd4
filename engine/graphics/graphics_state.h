// The pictures subsystem's part of the Engine: the screen Surfaces and the layers composed into them,
// the settings of composition, and the effect table.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/revised.h"
#include "engine/graphics/sharp_screen.h"
#include "engine/graphics/surface.h"

namespace zorv::engine {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kSpriteCount = 256;
constexpr int kStandCount = 3;  // left, centre, right
constexpr int kEffectSlots = 50;

struct StandSlot {
  std::string name;  // the image tag last loaded; empty: the slot is empty
  int32_t x = 0, y = 0;
  Surface surface;
};

struct SpriteSlot {
  std::string name;  // the image tag; empty: the sprite is undefined
  int32_t visible = 0;
  int32_t x = 0, y = 0;
  Surface surface;
};

// The background window of `bgalia`; x = -1 means off.
struct BgWindow {
  int32_t x = -1, y = 0, w = 0, h = 0;
  bool on() const { return x != -1; }
};

struct EffectSlot {
  int32_t kind = -1;  // -1: undefined
  int32_t duration = 0;
  std::string mask;  // image tag of kinds 15 and 18
};

// The pictures that can animate (a defined slot whose picture has more than one cell), so that the
// waits, which look for due cells between every two characters, visit only those. Slot numbers: the
// sprites 0..255, then the standing pictures as 256..258. A fixed pool of one entry per slot, kept in
// slot order (the order of the walk over every slot); an entry leaves when its slot is emptied or
// loaded with a still picture.
struct AnimationList {
  static constexpr int kStandBase = kSpriteCount;
  std::array<uint16_t, kSpriteCount + kStandCount> slots{};
  int count = 0;

  // Adds or drops one slot; nothing when it is already as asked.
  void note(int slot, bool animates);
  void clear() { count = 0; }
};

// The saved settings of the whole screen, written together as one part of the saved game.
struct ScreenSettings {
  std::string bgName;
  bool monochrome = false;
  uint8_t tintR = 0, tintG = 0, tintB = 0;
  int32_t negaMode = 0;  // 0 off; 1 invert before the monochrome filter; 2 after it
  EffectSlot windowEffect{1, 0, ""};
};

struct GraphicsState {
  // Pictures and image tags.
  TransMode defaultTransMode = TransMode::LeftUp;  // tags without a mode letter; set by `transmode`
  bool blankOnMissing = false;  // set only while the engine loads its own optional pictures

  // The screen: what the window shows, the next picture, the background layer, a work area.
  Surface frontSurface, composeSurface, bgSurface, scratchSurface;
  // The screen at output resolution while the window shows it enlarged (sharp_screen.h).
  SharpScreen sharp;
  RevisedSlots<StandSlot, kStandCount> stands;
  // A fixed pool: sprite n is slot n for the whole run; `csp` empties a slot, `lsp` refills it.
  RevisedSlots<SpriteSlot, kSpriteCount> sprites;
  Revised<ScreenSettings> screen;

  std::array<int32_t, kStandCount> standCentre{160, 320, 480};
  int32_t underline = 480;
  int32_t humanz = 127;  // sprites 0..humanz lie in front of the standing pictures
  BgWindow bgWindow;
  InclusiveRect dirtyRect;  // the screen area changed since the last effect; all 0 is empty
  // Kept by the layer operations whenever they load or empty a slot; code that fills slots itself
  // calls listAnimations() afterwards.
  AnimationList animated;

  // Effects.
  std::array<EffectSlot, kEffectSlots> effects = initialEffects();
  int32_t effectBlank = 30;  // ms of pause after every effect other than kinds 0 and 1

  static std::array<EffectSlot, kEffectSlots> initialEffects() {
    std::array<EffectSlot, kEffectSlots> e{};
    e[0].kind = 0;  // show nothing yet
    e[1].kind = 1;  // show at once
    return e;
  }
};

}  // namespace zorv::engine
