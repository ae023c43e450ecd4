/*
 * Gives out and takes back task records, keeping the live list and the free stack in step. The
 * anchor in record 0 gives every live task an older neighbour, so unlinking needs no case for the
 * oldest.
 */
#include "player/vm/task_pool.h"

namespace zorv::player {

TaskPool::TaskPool(FieldRecord* nullRecord) : nullRecord_(nullRecord) { reset(); }

void TaskPool::reset() {
  for (int i = 0; i < kRecords; ++i) {
    records_[i] = Task{};
    stack_[i] = &records_[i];
  }
  taken_ = 1;
  newest_ = &records_[0];
  nullTask_ = Task{};
  registry_.fill(&nullTask_);
}

Task* TaskPool::create(Task* group) {
  if (full()) return nullptr;
  Task* t = stack_[taken_++];
  *t = Task{};
  if (group == nullptr) {
    t->kind = kGroupRoot;
    t->root = t;
    t->named[0] = t;
  } else {
    t->kind = kMember;
    t->root = group->root;
  }
  t->parent = group;
  t->target = t;
  for (int k = 1; k < kRecordSlots; ++k) t->recordSlots[k] = nullRecord_;
  t->older = newest_;
  newest_->newer = t;
  newest_ = t;
  return t;
}

void TaskPool::remove(Task* t) {
  t->older->newer = t->newer;
  if (t->newer != nullptr)
    t->newer->older = t->older;
  else
    newest_ = t->older;
  for (Task* u = oldest(); u != nullptr; u = u->newer) {
    if (u->target == t) u->target = &nullTask_;
    if (u->parent == t) u->parent = nullptr;
    if (u->kind != kMember)
      for (Task*& n : u->named)
        if (n == t) n = nullptr;
  }
  for (Task*& r : registry_)
    if (r == t) r = &nullTask_;
  *t = Task{};
  // Entries below taken_ are overwritten before they are read again, so they need not match the
  // live tasks. With taken_ at 5, t goes into entry 4 and is the next record create returns.
  stack_[--taken_] = t;
}

}  // namespace zorv::player
