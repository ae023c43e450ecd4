/*
 * Computes sine and cosine by interpolating in a table built on first use, cosine reading a
 * quarter turn ahead.
 */
#include "player/graphics/sine_table.h"

#include <cmath>

#include "player/graphics/pixel_math.h"

namespace zorv::player {

const std::array<float, kSineEntries + 1>& sineTable() {
  static const auto table = [] {
    std::array<float, kSineEntries + 1> t{};
    for (int i = 0; i < kSineEntries; ++i) t[i] = static_cast<float>(std::sin(2.0 * M_PI * i / kSineEntries));
    // The extra entry lets table[k + 1] be read at k = 16383 without wrapping.
    t[kSineEntries] = 0.0f;
    return t;
  }();
  return table;
}

namespace {

float lookup(float angle, int quarterShift) {
  const auto& table = sineTable();
  float t = angle / 4.0f;
  int32_t i = truncSafe(t);
  float f = t - static_cast<float>(i);
  // Angles beyond the int32 range have no fraction worth keeping.
  if (!(f > -1.0f && f < 1.0f)) f = 0.0f;
  // The mask wraps negative indices too. Angle 6 gives t = 1.5, so entries 1 and 2 are averaged.
  uint32_t k = (static_cast<uint32_t>(i) + quarterShift) & (kSineEntries - 1);
  return (1.0f - f) * table[k] + f * table[k + 1];
}

}  // namespace

float sine(float angle) { return lookup(angle, 0); }
float cosine(float angle) { return lookup(angle, kSineEntries / 4); }

}  // namespace zorv::player
