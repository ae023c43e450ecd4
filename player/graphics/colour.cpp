// Object palettes, screen fades and the initial values of an object.
#include "player/graphics/display_object.h"
#include "player/graphics/pixel_math.h"

namespace zorv::player {

void DisplayObject::init() {
  *this = DisplayObject{};
  constexpr float kValues[kChannels] = {0, 0, 1, 0, 1, 1};
  constexpr float kLimits[kChannels] = {0.25f, 0.25f, 0.0001f, 1, 0.0001f, 0.0001f};
  for (int i = 0; i < kChannels; ++i) {
    channels[i].value = kValues[i];
    channels[i].limit = kLimits[i];
  }
}

namespace {

// Bits 16 to 23 of the product, a product above 0xFFFFFF counting as 0xFF0000. Programs may give
// any tint and multiplier, so the arithmetic wraps at 32 bits as the original did (unsigned here,
// where wrapping is defined).
inline uint32_t channelOf(uint64_t product) {
  // With intensity 256, a multiplier of 256 keeps a channel: 200 * 256 * 256 is 0xC80000, which
  // gives 200 again. A multiplier of 512 makes 0x1900000, which is held at 255. A product that
  // wraps to a negative number passes the clamp and yields its own bits 16 to 23.
  int32_t v = static_cast<int32_t>(static_cast<uint32_t>(product));
  if (v > 0xFFFFFF) v = 0xFF0000;
  return (static_cast<uint32_t>(v) >> 16) & 0xFF;
}

inline uint64_t u(int64_t v) { return static_cast<uint64_t>(v); }

}  // namespace

void buildPalette(DisplayObject& o, const uint32_t* source) {
  const uint64_t k = u(truncSafe(o.intensity));
  // k and rest are shares of 256: in the default mode k = 64 takes a quarter of the source colour
  // and three quarters of the tint.
  const uint64_t rest = 256 - k;
  const uint64_t tr = u(o.tint[0]), tg = u(o.tint[1]), tb = u(o.tint[2]);
  const uint64_t mr = u(o.multiplier[0]), mg = u(o.multiplier[1]), mb = u(o.multiplier[2]);
  for (int i = 0; i < 256; ++i) {
    uint32_t c = source[i];
    uint64_t r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    uint64_t pr, pg, pb;
    switch (o.paletteMode) {
      case kPaletteGreyTint: {
        uint64_t grey = u(static_cast<int32_t>(static_cast<uint32_t>((r + g + b) * k)) / 3);
        pr = grey + tr * rest, pg = grey + tg * rest, pb = grey + tb * rest;
        break;
      }
      case kPaletteDesaturate: {
        // The mean of the three channels, weighted by rest. With k = 128, the colour (90, 30, 0)
        // has grey = 120 * 128 / 3 = 5120, so red becomes 90 * 128 + 5120 = 16640, which a
        // multiplier of 256 turns into 65, halfway between 90 and 40.
        uint64_t grey = u(static_cast<int32_t>(static_cast<uint32_t>((r + g + b) * rest)) / 3);
        pr = r * k + grey, pg = g * k + grey, pb = b * k + grey;
        break;
      }
      default: pr = r * k + tr * rest, pg = g * k + tg * rest, pb = b * k + tb * rest; break;
    }
    o.palette[i] = channelOf(pr * mr) << 16 | channelOf(pg * mg) << 8 | channelOf(pb * mb);
  }
}

void ScreenFade::pack() {
  packed = (static_cast<uint32_t>(current[0]) << 24) + (static_cast<uint32_t>(current[1]) << 16) +
           (static_cast<uint32_t>(current[2]) << 8) + static_cast<uint32_t>(current[3]);
}

void ScreenFade::set(int32_t r, int32_t g, int32_t b) {
  current = {0, r, g, b};
  pack();
  active = 0;
}

// The colour shown does not change until advance runs. With ticks of 0 or less the first advance
// only clears active, so nothing is divided by total and the colour stays as it was.
void ScreenFade::fadeTo(int32_t r, int32_t g, int32_t b, int32_t ticks) {
  start = current;
  const int32_t to[4] = {current[0], r, g, b};
  for (int i = 0; i < 4; ++i) delta[i] = static_cast<int32_t>(static_cast<uint32_t>(to[i]) - static_cast<uint32_t>(start[i]));
  count = 0;
  total = ticks;
  active = 1;
}

void ScreenFade::advance() {
  if (!active) return;
  if (count < total) {
    ++count;
    // Computed from start each time, so rounding does not add up: from 0 to 255 in 10 ticks the
    // first step gives 25 and the tenth exactly 255. active drops one call after that last step.
    for (int i = 0; i < 4; ++i)
      current[i] = static_cast<int32_t>(start[i] + static_cast<int64_t>(delta[i]) * count / total);
    pack();
  } else {
    active = 0;
  }
}

}  // namespace zorv::player
