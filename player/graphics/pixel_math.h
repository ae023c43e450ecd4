// Float to integer conversions that stay defined for every value a program or a file can produce
// (NaN, infinities, huge numbers), as the drawing code takes numbers straight from programs.
#pragma once

#include <cstdint>

namespace zorv::player {

// Toward zero; NaN and values outside the int32 range give INT32_MIN, as the processors these games
// were made for do.
inline int32_t truncSafe(float f) {
  if (f > -2147483648.0f && f < 2147483648.0f) return static_cast<int32_t>(f);
  return INT32_MIN;
}

// trunc(v) limited to lo..hi; NaN gives lo.
inline int32_t clampTrunc(float v, int32_t lo, int32_t hi) {
  if (!(v >= static_cast<float>(lo))) return lo;
  if (v >= static_cast<float>(hi)) return hi;
  return static_cast<int32_t>(v);
}

inline int32_t clampTrunc(double v, int32_t lo, int32_t hi) {
  if (!(v >= lo)) return lo;
  if (v >= hi) return hi;
  return static_cast<int32_t>(v);
}

inline int32_t clampInt(int64_t v, int32_t lo, int32_t hi) {
  return v < lo ? lo : v > hi ? hi : static_cast<int32_t>(v);
}

}  // namespace zorv::player
