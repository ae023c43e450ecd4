// The three instructions every loop is made of, defined here so that the dispatch loop runs them
// without a call through the table: Calc, Jump and If. Each takes the position of its first operand
// word in `pc` and leaves there the position of the next instruction, and the instruction word's
// high half in `extra`; the table's forms use t.pc and t.extra.
#pragma once

#include <cmath>

#include "player/vm/machine.h"
#include "player/vm/operands.h"

namespace zorv::player::ops {

inline void calc(Machine& m, Task& t, CodePos& pc, uint32_t extra) {
  float src = readNumber(m, t, pc);
  float* dst = readPlace(m, t, pc);
  if (m.faulted()) return;
  switch (extra) {
    case 0: *dst = src; break;
    case 1: *dst += src; break;
    case 2: *dst -= src; break;
    case 3: *dst = static_cast<float>(truncToInt(*dst) & truncToInt(src)); break;
    case 4: *dst = static_cast<float>(truncToInt(*dst) | truncToInt(src)); break;
    case 5: *dst = static_cast<float>(truncToInt(*dst) ^ truncToInt(src)); break;
    case 6: *dst *= src; break;
    case 7: *dst = *dst / src; break;
    case 8: *dst = std::sqrt(static_cast<float>(truncToInt(src))); break;
    case 9: *dst = static_cast<float>(m.random(truncToInt(src))); break;
    default: break;  // no change
  }
}

inline void jump(Machine& m, Task& t, CodePos& pc) {
  CodePos target = readCodeAddress(m, t, pc);
  if (!m.faulted()) pc = target;
}

inline void branchIf(Machine& m, Task& t, CodePos& pc, uint32_t extra) {
  // Checked before the operands are read, so a bad condition never runs on into them.
  if (extra < 1 || extra > 8) return m.fault(Fault::BadCondition);
  float a = readNumber(m, t, pc);
  float b = readNumber(m, t, pc);
  CodePos target = readCodeAddress(m, t, pc);
  if (m.faulted()) return;
  bool holds;
  if (extra <= 6) {
    // The order of a and b as one of four bits (none when either is NaN), and for each condition
    // the orders it holds for: no branch on the condition.
    static constexpr uint8_t kHoldsFor[7] = {0, 0b0010, 0b1101, 0b1000, 0b1010, 0b0100, 0b0110};
    unsigned order = a == b ? 1u : a < b ? 2u : a > b ? 3u : 0u;
    holds = (kHoldsFor[extra] >> order) & 1;
  } else {
    int32_t both = truncToInt(a) & truncToInt(b);
    holds = extra == 7 ? both == 0 : both != 0;
  }
  if (holds) pc = target;
}

inline void calc(Machine& m, Task& t) { calc(m, t, t.pc, t.extra); }
inline void jump(Machine& m, Task& t) { jump(m, t, t.pc); }
inline void branchIf(Machine& m, Task& t) { branchIf(m, t, t.pc, t.extra); }

}  // namespace zorv::player::ops
