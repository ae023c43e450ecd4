/*
 * Gives tasks' numbered slots display objects from a fixed array. get(), lookup() and free() first
 * resolve the number through slotOf(). Free records lie in stack_ from taken_ up: get() takes one
 * and sets the slot's mask bit, and release() undoes both.
 */
#include "player/graphics/object_pool.h"

namespace zorv::player {

void ObjectPool::reset() {
  for (int i = 0; i < kRecords; ++i) {
    records_[i].init();
    stack_[i] = &records_[i];
  }
  // Starting at 1 keeps record 0, the stack's bottom entry, from being handed out.
  taken_ = 1;
  writeSink_.init();
}

bool ObjectPool::slotOf(Task& t, int32_t n, Task*& owner, int& slot) {
  if (n < 1) return false;
  owner = &t;
  // 35 gives slot 5 of the root, or t's own slot 5 without a root; 61 leaves 31 and fails.
  if (n > 30) {
    owner = t.root != nullptr ? t.root : &t;
    n -= 30;
  }
  if (n > 30) return false;
  slot = n;
  return true;
}

DisplayObject& ObjectPool::get(Task& t, int32_t n) {
  Task* owner;
  int slot;
  if (!slotOf(t, n, owner, slot)) return writeSink_;
  DisplayObject*& o = owner->objects[slot];
  if (o == nullptr) {
    if (taken_ >= kRecords) return writeSink_;
    o = stack_[taken_++];
    o->init();
    owner->objectMask |= 1u << slot;
  }
  return *o;
}

DisplayObject& ObjectPool::lookup(Task& t, int32_t n) {
  Task* owner;
  int slot;
  if (!slotOf(t, n, owner, slot) || owner->objects[slot] == nullptr) return records_[0];
  return *owner->objects[slot];
}

void ObjectPool::release(Task& owner, int slot) {
  DisplayObject*& o = owner.objects[slot];
  if (o == nullptr) return;
  stack_[--taken_] = o;
  o = nullptr;
  owner.objectMask &= ~(1u << slot);
}

void ObjectPool::free(Task& t, int32_t n) {
  Task* owner;
  int slot;
  if (slotOf(t, n, owner, slot)) release(*owner, slot);
}

void ObjectPool::freeAll(Task& t) {
  // Calls release() directly, since no number reaches slot 0.
  for (int slot = 0; slot < kObjectSlots; ++slot) release(t, slot);
}

}  // namespace zorv::player
