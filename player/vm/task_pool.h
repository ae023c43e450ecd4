// The fixed pool of task records, the live list and the task registry.
//
// Pool policy: 100 records made once. Record 0 is the anchor of the live list (it never runs; its
// `newer` is the oldest live task), so at most 99 tasks live. Free records sit on a stack: entries
// below `taken_` are in use, a task is taken from entry `taken_` and a removed one is stored back at
// the top of the taken part. The live list is doubly linked, oldest to newest; new tasks join at the
// newest end.
//
// When a task is removed every reference other tasks and the registry hold to it is cleared, because
// its record may at once be handed to an unrelated new task.
#pragma once

#include <array>

#include "player/vm/task.h"

namespace zorv::player {

class TaskPool {
 public:
  static constexpr int kRecords = 100;
  static constexpr int kMaxLive = kRecords - 1;
  static constexpr int kRegistrySize = 256;

  // Record slots B to E of every new task refer to this shared record.
  explicit TaskPool(FieldRecord* nullRecord);
  TaskPool(const TaskPool&) = delete;
  TaskPool& operator=(const TaskPool&) = delete;

  // Back to the anchor alone, every registry entry the null task.
  void reset();

  // A fresh task linked at the newest end, or null when 99 tasks live. With group null it is a
  // root (kind 1, its own root, named[0] itself); else a member of group's root group, whose
  // parent is the group. The caller sets codeBase, pc, locals[0] and state.
  Task* create(Task* group);
  // Unlinks t, clears references to it and returns its record. Display objects are the caller's.
  void remove(Task* t);

  Task* oldest() { return records_[0].newer; }
  Task* newest() { return newest_; }
  Task* nullTask() { return &nullTask_; }
  bool isNull(const Task* t) const { return t == &nullTask_; }
  int liveCount() const { return taken_ - 1; }
  bool full() const { return taken_ >= kRecords; }

  Task*& registry(int32_t k) { return registry_[static_cast<uint32_t>(k) & (kRegistrySize - 1)]; }

 private:
  FieldRecord* nullRecord_;
  std::array<Task, kRecords> records_;
  std::array<Task*, kRecords> stack_;
  int taken_ = 1;
  Task* newest_;
  Task nullTask_;
  std::array<Task*, kRegistrySize> registry_;
};

}  // namespace zorv::player
