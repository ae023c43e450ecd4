// Display objects: what a task shows. Each carries a cell (or a cell animation), six motion channels
// (x, y, depth, rotation, scale x, scale y), a colour treatment with its own palette and optionally
// an attachment (a text program or a clip rectangle). Views give objects a perspective centre.
#pragma once

#include <array>
#include <cstdint>

#include "player/vm/program_image.h"

namespace zorv::player {

struct Task;

enum Channel { kChX, kChY, kChDepth, kChRotation, kChScaleX, kChScaleY, kChannels };

enum MotionMode : int32_t {
  kMotionNone = 0,
  kMotionLinear = 1,
  kMotionGlide = 2,
  kMotionEaseIn = 3,
  kMotionEaseOut = 4,
  kMotionApproach = 5,
  kMotionAccelerate = 6,
  kMotionVelocity = 7,
  kMotionWrap = 8,
  kMotionDamped = 9,
  kMotionBounce = 10,
  kMotionOscillate = 11,
  kMotionOscillateAboutOne = 12,
};

struct MotionChannel {
  int32_t mode = kMotionNone;
  float step = 0, steps = 0;
  float value = 0, delta = 0;
  float factor = 0, start = 0, end = 0, target = 0;
  float limit = 0;  // approach mode's largest step; fixed per channel
};

// Advances one channel by one tick.
void stepChannel(MotionChannel& ch);

enum AttachKind : int32_t { kAttachNone = 0, kAttachText = 1, kAttachClip = 2, kAttachMovingClip = 3 };
enum PaletteMode : int32_t { kPaletteTint = 0, kPaletteGreyTint = 1, kPaletteDesaturate = 2 };

struct ClipRect {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct DisplayObject {
  int32_t view = 0;
  uint32_t cell = 0;
  uint32_t flip = 0;
  uint32_t flags = 0;
  int32_t priority = 100;
  float offsetX = 0, offsetY = 0;
  DisplayObject* parentObject = nullptr;
  float worldX = 0, worldY = 0, worldDepth = 0;
  float screenX = 0, screenY = 0, screenScaleX = 0, screenScaleY = 0;
  int32_t autoPriority = 0;
  int32_t animating = 0;
  int32_t animCountdown = 0;
  CodePos animPos = 0, animMark = 0;
  std::array<CodePos, 3> loopPos{};
  std::array<int32_t, 3> loopCount{};
  std::array<MotionChannel, kChannels> channels{};
  int32_t colourMode = 0;
  float colourStep = 0, colourSteps = 0;
  float intensity = 256;
  float intensityFrom = 0, intensityTo = 0;
  std::array<int32_t, 3> tint{};
  std::array<int32_t, 3> multiplier{256, 256, 256};
  int32_t paletteMode = kPaletteTint;
  int32_t paletteDirty = 0;
  // The palette bank (flags bits 0 to 7) the palette was built for: the object's palette holds the
  // 256 colours that bank selects, so a draw never reads past its end.
  int32_t paletteBank = -1;
  std::array<uint32_t, 256> palette{};
  int32_t attachKind = kAttachNone;
  float clipStep = 0, clipSteps = 0;
  ClipRect clipFrom, clipRect;
  int32_t clipEndPriority = 0, clipRectPriority = 0;
  CodePos textProgram = 0;
  Task* textTask = nullptr;

  // Every field at its initial value: all zero except the channels' values (depth, scale x and
  // scale y 1), their limits, priority 100, intensity 256 and the multipliers 256.
  void init();
};

struct View {
  int32_t enabled = 1;
  float unused1 = 0, unused2 = 0;
  float centreX = 320, centreY = 240;
};
constexpr int kViews = 8;

// A screen fade: the colour moves from start by delta over `total` ticks. Components are not
// clamped; the packed colour is a·2^24 + r·2^16 + g·2^8 + b.
struct ScreenFade {
  int32_t active = 0;
  int32_t count = 0, total = 0;
  std::array<int32_t, 4> current{}, start{}, delta{};  // a, r, g, b
  uint32_t packed = 0;

  void pack();
  void set(int32_t r, int32_t g, int32_t b);
  void fadeTo(int32_t r, int32_t g, int32_t b, int32_t ticks);
  void advance();
};
constexpr int kScreenFades = 4;

// The clip rectangle an object's clip attachment stands at (relative to its world position).
ClipRect currentClip(const DisplayObject& o);

// The object's palette from the cell's: intensity, tint, multipliers and palette mode applied to
// the 256 entries starting at `source`.
void buildPalette(DisplayObject& o, const uint32_t* source);

}  // namespace zorv::player
