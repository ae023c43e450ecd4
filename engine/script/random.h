// The scenario's random numbers: a 32-bit linear congruential generator giving 0 to 32767, seeded
// with the clock by every start-up sequence, so the same seed gives the same sequence.
#pragma once

#include <cstdint>

namespace zorv::engine {

struct Random {
  uint32_t state = 0;

  void seed(uint32_t s) { state = s; }
  int32_t next() {
    state = state * 214013u + 2531011u;
    return static_cast<int32_t>((state >> 16) & 0x7FFF);
  }
};

}  // namespace zorv::engine
