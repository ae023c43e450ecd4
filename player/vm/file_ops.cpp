// Row 3: program files and CG banks.
#include "player/vm/handlers.h"
#include "player/vm/sequence_texts.h"

namespace zorv::player::ops {

void runFile(Machine& m, Task& t) {
  if (t.extra >= kProgramSlots) return m.fault(Fault::ProgramSlot);
  std::string_view name = readString(m, t);
  int32_t n = readInt(m, t);
  if (m.faulted()) return;
  // The unsigned comparison turns away negative numbers too: -1 becomes 4294967295.
  if (static_cast<uint32_t>(n) >= kNamedSlots) return m.fault(Fault::NamedSlot);
  int slot = static_cast<int>(t.extra);
  if (!m.loadProgram(slot, name)) return;  // reported; nothing is started
  // A reference into the root's table, so the assignment below files a new task there. A task
  // already in the entry is reused and restarted at the start of the slot.
  Task*& named = t.root->named[n];
  if (named == nullptr) {
    Task* task = m.tasks.create(nullptr);
    if (task == nullptr) return m.reportSequenceError(sequenceText(SequenceText::NoTaskForFile));
    task->parent = &t;
    named = task;
  }
  named->codeBase = named->pc = slotStart(slot);
  named->locals[0] = 0.0f;
  named->callDepth = 0;
  named->state = kRunning;
}

void unloadCg(Machine& m, Task&) { m.display.unloadAllCg(); }

void loadCg(Machine& m, Task& t) {
  int32_t bank = readInt(m, t);
  if (m.faulted()) return;
  // The display layer has already reported -1 itself, so only a full store is told here.
  if (m.display.loadCg(bank) == -2) m.reportSequenceError(sequenceText(SequenceText::CgStoreFull));
}

// The bank number is read just to move pc past it; all banks are unloaded whatever it is.
void unloadCgOperand(Machine& m, Task& t) {
  readInt(m, t);
  if (!m.faulted()) m.display.unloadAllCg();
}

}  // namespace zorv::player::ops
