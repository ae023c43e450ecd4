// Row 0: control flow.
#include <cmath>

#include "player/vm/handlers.h"

namespace zorv::player::ops {

void end(Machine&, Task& t) {
  t.pc = kNoCode;
  t.state = kEnded;
}

// Like End this drops the code position; only the state tells the two apart.
void stop(Machine&, Task& t) {
  t.pc = kNoCode;
  t.state = kStopped;
}

// The source operand comes before the place in the program. Both are read before the fault check,
// and the destination is written only after it.
void calc(Machine& m, Task& t) {
  float src = readNumber(m, t);
  float* dst = readPlace(m, t);
  if (m.faulted()) return;
  switch (t.extra) {
    case 0: *dst = src; break;
    case 1: *dst += src; break;
    case 2: *dst -= src; break;
    // The bitwise cases work on truncated integers and store the result as a float again: 6 and 3
    // give 2.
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

void loadTable(Machine& m, Task& t) {
  CodePos table = readCodeAddress(m, t);
  int32_t index = readInt(m, t);
  float* dst = readPlace(m, t);
  if (m.faulted()) return;
  // The entry is bounded only by the task's own slot; the length of the table is not known here.
  CodePos at = table + static_cast<uint32_t>(index);
  if (!ProgramImage::inSlot(t.codeBase, at)) return m.fault(Fault::TableOutside);
  *dst = decodeConstant(m.image.word(at));
}

void jump(Machine& m, Task& t) {
  CodePos target = readCodeAddress(m, t);
  if (!m.faulted()) t.pc = target;
}

void branchIf(Machine& m, Task& t) {
  // Checked before the operands are read, so a bad condition never runs on into them.
  if (t.extra < 1 || t.extra > 8) return m.fault(Fault::BadCondition);
  // All three operands are read even when the condition turns out false, which leaves pc at the
  // next instruction.
  float a = readNumber(m, t);
  float b = readNumber(m, t);
  CodePos target = readCodeAddress(m, t);
  if (m.faulted()) return;
  bool holds;
  switch (t.extra) {
    case 1: holds = a == b; break;
    case 2: holds = a != b; break;
    case 3: holds = a > b; break;
    case 4: holds = a >= b; break;
    case 5: holds = a < b; break;
    case 6: holds = a <= b; break;
    case 7: holds = (truncToInt(a) & truncToInt(b)) == 0; break;
    default: holds = (truncToInt(a) & truncToInt(b)) != 0; break;
  }
  if (holds) t.pc = target;
}

void branchSwitch(Machine& m, Task& t) {
  int32_t i = readInt(m, t);
  int32_t n = readInt(m, t);
  if (m.faulted()) return;
  if (n <= 0) return;  // an empty list: nothing to skip
  // pc is now at the first word of the list. The sum is taken in 64 bits so that a huge count
  // cannot wrap round and pass the limit.
  uint64_t listEnd = static_cast<uint64_t>(t.pc - t.codeBase) + static_cast<uint32_t>(n);
  if (listEnd > kSlotWords) return m.fault(Fault::OutsideProgram);
  CodePos after = t.pc + static_cast<uint32_t>(n);
  if (i < 0 || i >= n) {
    t.pc = after;
    return;
  }
  // With n = 3 and the list starting at word 100, i = 1 jumps to the address stored in word 101,
  // while i = 3 has gone on at word 103 above.
  t.pc += static_cast<uint32_t>(i);
  CodePos target = readCodeAddress(m, t);
  if (!m.faulted()) t.pc = target;
}

void sleep(Machine& m, Task& t) {
  int32_t ticks = readInt(m, t);
  if (m.faulted()) return;
  t.state = kSleeping;
  t.sleepTicks = ticks;
}

// An unequal pair rewinds to the start of the instruction, so both operands are read afresh on the
// next tick and a changed value can end the wait.
void waitEqual(Machine& m, Task& t) {
  float a = readNumber(m, t);
  float b = readNumber(m, t);
  if (m.faulted()) return;
  if (a != b) again(m, t);
}

void yieldJump(Machine& m, Task& t) {
  CodePos target = readCodeAddress(m, t);
  if (m.faulted()) return;
  t.pc = target;
  t.state = kSleeping;
  t.sleepTicks = 1;
}

// The saved pc is already past the operand, so Return resumes at the instruction after the call. A
// call beyond the depth limit goes on there at once.
void call(Machine& m, Task& t) {
  CodePos target = readCodeAddress(m, t);
  if (m.faulted() || t.callDepth >= kCallDepth) return;  // too deep: the call is not made
  t.callStack[t.callDepth++] = t.pc;
  t.pc = target;
}

void ret(Machine& m, Task& t) {
  if (t.callDepth <= 0) return m.fault(Fault::EmptyReturn);
  t.pc = t.callStack[--t.callDepth];
}

}  // namespace zorv::player::ops
