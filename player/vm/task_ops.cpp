// Row 1: tasks. Named slot x (the instruction's extra field) is a slot of the executing task's
// group root.
#include "player/vm/handlers.h"

namespace zorv::player::ops {

namespace {

Task** namedSlot(Machine& m, Task& t, uint32_t x) {
  if (x >= kNamedSlots) {
    m.fault(Fault::NamedSlot);
    return nullptr;
  }
  return &t.root->named[x];
}

// (Re)starts `task` at entry in the program that `by` executes.
void startAt(Task& task, const Task& by, CodePos entry, float local0) {
  task.codeBase = by.codeBase;
  task.pc = entry;
  task.locals[0] = local0;
  task.callDepth = 0;
  task.state = kRunning;
}

// A start instruction that found no free task: its entry operand is stepped over unread.
void noTask(Machine& m, Task& t) {
  ++t.pc;
  t.target = m.tasks.nullTask();
}

// Without a pc the task counts as finished for waitNamed. Its record stays in the live list; an
// ended one is removed when the tick closes.
void halt(Task* task, int32_t state) {
  task->pc = kNoCode;
  task->state = state;
}

}  // namespace

// An occupied slot restarts the same task: no free record is needed, and locals 1 to 15 and the
// display objects stay as they were.
void startMember(Machine& m, Task& t) {
  Task** slot = namedSlot(m, t, t.extra);
  if (slot == nullptr) return;
  if (*slot == nullptr && m.tasks.full()) return noTask(m, t);
  CodePos entry = readCodeAddress(m, t);
  if (m.faulted()) return;
  if (*slot == nullptr) *slot = m.tasks.create(t.root);
  t.target = *slot;
  startAt(**slot, t, entry, 0.0f);
}

void stopNamed(Machine& m, Task& t) {
  Task** slot = namedSlot(m, t, t.extra);
  if (slot != nullptr && *slot != nullptr) halt(*slot, kStopped);
}

void killNamed(Machine& m, Task& t) {
  Task** slot = namedSlot(m, t, t.extra);
  if (slot == nullptr || *slot == nullptr) return;
  // Clearing the slot as well makes a later startMember create a new task instead of reviving the
  // ended one.
  halt(*slot, kEnded);
  *slot = nullptr;
}

void waitNamed(Machine& m, Task& t) {
  Task** slot = namedSlot(m, t, t.extra);
  if (slot != nullptr && *slot != nullptr && (*slot)->pc != kNoCode) again(m, t);
}

void replaceNamed(Machine& m, Task& t) {
  Task** slot = namedSlot(m, t, t.extra);
  if (slot == nullptr) return;
  CodePos entry = 0;
  // The old task gives its record back only when the tick closes, so it cannot make room here:
  // with 99 live tasks it is ended and nothing starts.
  bool room = !m.tasks.full();
  if (room) {
    // Read before the old task is ended, so that an operand error leaves that task as it was.
    entry = readCodeAddress(m, t);
    if (m.faulted()) return;
  }
  if (*slot != nullptr) halt(*slot, kEnded);
  *slot = nullptr;
  if (!room) return noTask(m, t);
  Task* task = m.tasks.create(nullptr);
  *slot = task;
  t.target = task;
  task->parent = &t;
  startAt(*task, t, entry, static_cast<float>(t.extra));
}

void registerTarget(Machine& m, Task& t) {
  int32_t k = readInt(m, t);
  if (!m.faulted()) m.tasks.registry(k) = t.target;
}

void selectTarget(Machine& m, Task& t) {
  int32_t k = readInt(m, t);
  if (!m.faulted()) t.target = m.tasks.registry(k);
}

void spawn(Machine& m, Task& t) {
  if (m.tasks.full()) return noTask(m, t);
  CodePos entry = readCodeAddress(m, t);
  if (m.faulted()) return;
  Task* task = m.tasks.create(nullptr);
  // endOrphan passes over this kind, so the task can outlive its parent.
  task->kind = kDetachedRoot;
  task->parent = &t;
  t.target = task;
  startAt(*task, t, entry, static_cast<float>(t.extra));
}

void killDetached(Machine& m, Task&) {
  for (Task* u = m.tasks.oldest(); u != nullptr; u = u->newer)
    if (u->kind == kDetachedRoot) u->state = kEnded;
}

void restartParent(Machine& m, Task& t) {
  if (t.parent == nullptr) {
    ++t.pc;
    return;
  }
  CodePos entry = readCodeAddress(m, t);
  if (m.faulted()) return;
  Task& p = *t.parent;
  // The entry counts from the start of t's program, so the parent must move to that program too.
  // Unlike in startAt, local 0 is kept.
  p.codeBase = t.codeBase;
  p.pc = entry;
  p.callDepth = 0;
  p.state = kRunning;
}

void stopParent(Machine&, Task& t) {
  if (t.parent != nullptr) halt(t.parent, kStopped);
}

// Unless t is a detached root, endOrphan then ends t too as the tick closes.
void killParent(Machine&, Task& t) {
  if (t.parent != nullptr) halt(t.parent, kEnded);
}

}  // namespace zorv::player::ops
