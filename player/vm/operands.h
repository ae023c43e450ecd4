// The operand readers. An operand word holds a mode in bits 0 to 3 and a value v = the word as a
// signed number divided by 16, truncated toward zero:
//   0 integer v; 1, 2, 3 fixed-point v / 2^24, 2^16, 2^8; 4 global register v; 5 own local v;
//   6 local v of the group root; 7 of the target task; 8 of the parent; 9 to 12 field v of record
//   slot A to D; 13 to 15 field v of global record 1 to 3.
// Each reader takes the word at the task's pc and advances pc. A word outside the task's program
// slot, a register or local index out of range, or an empty record slot is a program error: the
// reader marks the machine faulted and returns 0 (or the scratch cell), and the handler must not
// act on it.
#pragma once

#include <cstdint>
#include <string_view>

#include "player/vm/machine.h"

namespace zorv::player {

// Float to int32 toward zero. Values outside the int32 range and NaN give INT32_MIN, as the
// processors these games were made for do.
inline int32_t truncToInt(float f) {
  if (f > -2147483648.0f && f < 2147483648.0f) return static_cast<int32_t>(f);
  return INT32_MIN;
}

inline int32_t operandValue(uint32_t w) { return static_cast<int32_t>(w) / 16; }

// The value of a constant word (modes 0 to 3) as a number.
inline float constantNumber(uint32_t w) {
  float v = static_cast<float>(operandValue(w));
  switch (w & 3) {
    case 0: return v;
    case 1: return v / 16777216.0f;
    case 2: return v / 65536.0f;
    default: return v / 256.0f;
  }
}

// A word already in hand, by the rules of modes 0 to 3; 0.0 for any other mode.
inline float decodeConstant(uint32_t w) { return (w & 15) < 4 ? constantNumber(w) : 0.0f; }

// The next word of the task's program (an operand or a raw word). Each reader also comes with the
// position as a parameter, for the dispatch loop, which keeps it in a register while it runs the
// instructions of hot_ops.h; the other forms read and advance t.pc.
inline uint32_t fetchWord(Machine& m, Task& t, CodePos& pc) {
  if (!ProgramImage::inSlot(t.codeBase, pc)) {
    m.fault(Fault::OutsideProgram);
    return 0;
  }
  return m.image.word(pc++);
}
inline uint32_t fetchWord(Machine& m, Task& t) { return fetchWord(m, t, t.pc); }

// The storage named by a word of mode 4 to 15, or null when there is none (no parent, the null
// task as target) or the operand is a program error (then the machine is faulted).
inline float* variableOf(Machine& m, Task& t, uint32_t w) {
  unsigned mode = w & 15;
  // The task's own locals first: most operands of a loop are those. An index of 0 to 15 is a word
  // of 0 to 255 above the mode, and no negative word gives one, so the division is not needed here.
  if (mode == 5 && (w >> 4) < kLocals) return &t.locals[w >> 4];
  int32_t v = operandValue(w);
  if (mode == 4) {
    if (static_cast<uint32_t>(v) < kGlobalRegisters) return &m.regs[v];
    m.fault(Fault::RegisterIndex);
    return nullptr;
  }
  if (mode <= 8) {
    if (static_cast<uint32_t>(v) >= kLocals) {
      m.fault(Fault::LocalIndex);
      return nullptr;
    }
    switch (mode) {
      case 5: return &t.locals[v];
      case 6: return &t.root->locals[v];
      case 7: return m.tasks.isNull(t.target) ? nullptr : &t.target->locals[v];
      default: return t.parent != nullptr ? &t.parent->locals[v] : nullptr;
    }
  }
  int word = fieldWord(static_cast<uint32_t>(v));
  if (mode >= 13) return &m.records[mode - 13].words[word];
  FieldRecord* r = t.recordSlots[mode - 9];
  if (r == nullptr) {
    m.fault(Fault::RecordSlot);
    return nullptr;
  }
  return &r->words[word];
}

inline float readNumber(Machine& m, Task& t, CodePos& pc) {
  uint32_t w = fetchWord(m, t, pc);
  if ((w & 15) < 4) return constantNumber(w);
  const float* p = variableOf(m, t, w);
  return p != nullptr ? *p : 0.0f;
}

inline float readNumber(Machine& m, Task& t) { return readNumber(m, t, t.pc); }

inline int32_t readInt(Machine& m, Task& t, CodePos& pc) {
  uint32_t w = fetchWord(m, t, pc);
  int32_t v = operandValue(w);
  switch (w & 15) {
    case 0: return v;
    case 1: return v / 16777216;
    case 2: return v / 65536;
    case 3: return v / 256;
    default: {
      const float* p = variableOf(m, t, w);
      return p != nullptr ? truncToInt(*p) : 0;
    }
  }
}

inline int32_t readInt(Machine& m, Task& t) { return readInt(m, t, t.pc); }

// Where a store goes: the named storage, or the scratch cell for constants and missing storage.
inline float* readPlace(Machine& m, Task& t, CodePos& pc) {
  uint32_t w = fetchWord(m, t, pc);
  if ((w & 15) < 4) return &m.scratch;
  float* p = variableOf(m, t, w);
  return p != nullptr ? p : &m.scratch;
}
inline float* readPlace(Machine& m, Task& t) { return readPlace(m, t, t.pc); }

// A code position: codeBase plus the operand read as an integer, in words. Whether it lies in the
// program is checked when it is read from.
inline CodePos readCodeAddress(Machine& m, Task& t, CodePos& pc) {
  return t.codeBase + static_cast<uint32_t>(readInt(m, t, pc));
}
inline CodePos readCodeAddress(Machine& m, Task& t) { return readCodeAddress(m, t, t.pc); }

inline uint32_t readRaw(Machine& m, Task& t) { return fetchWord(m, t); }

// A raw word giving a byte offset from codeBase to a NUL-terminated string, which must end inside
// the task's program slot.
inline std::string_view readString(Machine& m, Task& t) {
  uint32_t offset = fetchWord(m, t);
  std::string_view s;
  size_t at = static_cast<size_t>(t.codeBase) * 4 + offset;
  if (m.faulted()) return s;
  if (offset >= kSlotBytes || !m.image.stringAt(at, s)) m.fault(Fault::StringOutside);
  return s;
}

}  // namespace zorv::player
