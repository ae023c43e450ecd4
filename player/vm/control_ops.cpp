// Row 0: control flow.

#include "player/vm/handlers.h"

namespace zorv::player::ops {

void end(Machine&, Task& t) {
  t.pc = kNoCode;
  t.state = kEnded;
}

// Unlike an ended task, a stopped one is not removed when the tick closes, and runTask still
// processes its display objects.
void stop(Machine&, Task& t) {
  t.pc = kNoCode;
  t.state = kStopped;
}

void loadTable(Machine& m, Task& t) {
  CodePos table = readCodeAddress(m, t);
  int32_t index = readInt(m, t);
  float* dst = readPlace(m, t);
  if (m.faulted()) return;
  // No table length is known here; the task's slot is the only bound on the index.
  CodePos at = table + static_cast<uint32_t>(index);
  if (!ProgramImage::inSlot(t.codeBase, at)) return m.fault(Fault::TableOutside);
  *dst = decodeConstant(m.image.word(at));
}

void branchSwitch(Machine& m, Task& t) {
  int32_t i = readInt(m, t);
  int32_t n = readInt(m, t);
  if (m.faulted()) return;
  if (n <= 0) return;  // an empty list: nothing to skip
  // Summed in 64 bits so that a huge n cannot wrap around and pass the slot check.
  uint64_t listEnd = static_cast<uint64_t>(t.pc - t.codeBase) + static_cast<uint32_t>(n);
  if (listEnd > kSlotWords) return m.fault(Fault::OutsideProgram);
  CodePos after = t.pc + static_cast<uint32_t>(n);
  if (i < 0 || i >= n) {
    t.pc = after;
    return;
  }
  // The pc stands on entry 0, so i = 2 skips two words and reads the third address.
  t.pc += static_cast<uint32_t>(i);
  CodePos target = readCodeAddress(m, t);
  if (!m.faulted()) t.pc = target;
}

void sleep(Machine& m, Task& t) {
  int32_t ticks = readInt(m, t);
  if (m.faulted()) return;
  t.state = kSleeping;
  // Counted down before it is tested: 1 resumes next tick, and so does 0 or less.
  t.sleepTicks = ticks;
}

void waitEqual(Machine& m, Task& t) {
  float a = readNumber(m, t);
  float b = readNumber(m, t);
  if (m.faulted()) return;
  // Both operands are read afresh next tick; a NaN never compares equal and keeps waiting.
  if (a != b) again(m, t);
}

void yieldJump(Machine& m, Task& t) {
  CodePos target = readCodeAddress(m, t);
  if (m.faulted()) return;
  t.pc = target;
  t.state = kSleeping;
  t.sleepTicks = 1;
}

void call(Machine& m, Task& t) {
  CodePos target = readCodeAddress(m, t);
  if (m.faulted() || t.callDepth >= kCallDepth) return;  // too deep: the call is not made
  // The operand is already read, so this is the instruction after the call.
  t.callStack[t.callDepth++] = t.pc;
  t.pc = target;
}

void ret(Machine& m, Task& t) {
  if (t.callDepth <= 0) return m.fault(Fault::EmptyReturn);
  t.pc = t.callStack[--t.callDepth];
}

}  // namespace zorv::player::ops
