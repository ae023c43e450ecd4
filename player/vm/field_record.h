// Field records: 167-word records reached by operand modes 9 to 15. A field number (taken modulo
// 256) names one word of the record; several numbers name the same word, so a write through one is
// read back through its aliases. Only words 36 to 157 are ever named.
#pragma once

#include <array>
#include <cstdint>

namespace zorv::player {

constexpr int kFieldRecordWords = 167;

struct FieldRecord {
  std::array<float, kFieldRecordWords> words{};
};

namespace detail {

// The field numbers first..last map to words `word`, `word + step`, ...
struct FieldRun {
  uint16_t first, last;
  uint16_t word;
  uint16_t step;
};

// Field numbers not covered here (0 and 98 to 255) name word 36.
inline constexpr FieldRun kFieldRuns[] = {
    {1, 10, 37, 1},   {11, 11, 57, 0}, {12, 12, 58, 0}, {13, 13, 59, 0}, {14, 14, 57, 0},
    {15, 15, 58, 0},  {16, 16, 59, 0}, {17, 17, 57, 0}, {18, 18, 58, 0}, {19, 19, 59, 0},
    {20, 70, 66, 1},  {71, 71, 44, 0}, {72, 91, 57, 3}, {92, 92, 47, 0}, {93, 97, 117, 10},
};

struct FieldMap {
  std::array<uint8_t, 256> word{};
  constexpr FieldMap() {
    for (auto& w : word) w = 36;
    for (const FieldRun& r : kFieldRuns)
      for (int f = r.first; f <= r.last; ++f) word[f] = static_cast<uint8_t>(r.word + r.step * (f - r.first));
  }
};

inline constexpr FieldMap kFieldMap;

}  // namespace detail

// The word that a field number names; the number is taken modulo 256.
constexpr int fieldWord(uint32_t field) { return detail::kFieldMap.word[field & 255]; }

}  // namespace zorv::player
