// The blending table: every blend in the engine is floor(a * b / 255) per channel, looked up rather
// than multiplied. The SIMD kernels compute the same value without a table through the identity
// floor(t / 255) = ((t + 1) * 257) >> 16 for 0 <= t <= 255 * 255, which fits one 16-bit high multiply;
// the tests prove it for every pair, so both paths give the same bytes.
#pragma once

#include <array>
#include <cstdint>

namespace zorv::engine {

using MulTable = std::array<std::array<uint8_t, 256>, 256>;

constexpr MulTable makeMulTable() {
  MulTable t{};
  for (unsigned a = 0; a < 256; ++a)
    for (unsigned b = 0; b < 256; ++b) t[a][b] = static_cast<uint8_t>(a * b / 255);
  return t;
}

// mulTable[a][b] = floor(a * b / 255); [x][255] = x, [x][0] = 0, [s][a] + [d][255 - a] <= 255.
inline constexpr MulTable mulTable = makeMulTable();

// The division-free form of mulTable[a][b] that the vector kernels use.
constexpr uint32_t mul255(uint32_t a, uint32_t b) { return ((a * b + 1) * 257) >> 16; }

// For a fixed level 0..254, mulTable[x][level] is one high multiply: (x * levelFactor(level)) >> 16.
// The factor rounds 65536 * level / 255 up; its excess adds less than 255/65536 to x * level / 255,
// which never reaches the next integer (the largest fraction below one is 254/255).
constexpr uint32_t levelFactor(uint32_t level) { return (65536 * level + 254) / 255; }

}  // namespace zorv::engine
