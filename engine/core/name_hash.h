// The hash of the names the engine looks up before statements run: command words (their index is
// built at compile time with it) and labels and aliases (engine/script/named_table.h).
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace zorv::engine {

namespace detail {

constexpr uint64_t mixName(uint64_t x) {
  x *= 0xBF58476D1CE4E5B9ull;
  return x ^ (x >> 31);
}

template <class U>
U loadRaw(const char* p) {
  U v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// n little-endian bytes. At compile time (the command table's index is built then) and on big-endian
// machines byte by byte; otherwise one load, which gives the same value.
constexpr uint64_t loadName(const char* p, size_t n) {
  if (!std::is_constant_evaluated() && std::endian::native == std::endian::little) {
    if (n == 8) return loadRaw<uint64_t>(p);
    if (n == 4) return loadRaw<uint32_t>(p);
  }
  uint64_t v = 0;
  for (size_t i = 0; i < n; ++i) v |= uint64_t{static_cast<uint8_t>(p[i])} << (8 * i);
  return v;
}

}  // namespace detail

// A name is hashed before every statement (command words, jumps), so this takes a few whole loads
// rather than a step per byte: 8-byte words, then the last 4 to 7 or 1 to 3 bytes in one go.
constexpr uint32_t nameHash(std::string_view name) {
  using detail::loadName, detail::mixName;
  const char* p = name.data();
  size_t left = name.size();
  uint64_t h = mixName(left + 0x9E3779B97F4A7C15ull);
  for (; left >= 8; p += 8, left -= 8) h = mixName(h ^ loadName(p, 8));
  uint64_t tail = 0;
  if (left >= 4)
    tail = loadName(p, 4) | loadName(p + left - 4, 4) << 32;
  else if (left > 0)
    tail = loadName(p, 1) | loadName(p + left / 2, 1) << 8 | loadName(p + left - 1, 1) << 16;
  return static_cast<uint32_t>(mixName(h ^ tail));
}

}  // namespace zorv::engine
