// Angles: 65536 units per turn. Sine and cosine come from one table of 16385 single-precision
// entries (a quarter unit of angle per 1/16384 turn), interpolated linearly, so that every build
// and machine computes the same positions.
#pragma once

#include <array>

namespace zorv::player {

constexpr int kSineEntries = 16384;

const std::array<float, kSineEntries + 1>& sineTable();
float sine(float angle);
float cosine(float angle);

}  // namespace zorv::player
