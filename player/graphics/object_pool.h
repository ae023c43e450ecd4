// The display-object pool and object numbering.
//
// Pool policy: 80 records made once. Record 0 is the read sink (never handed out, always at its
// initial values: lookups that find nothing return it), so at most 79 objects exist in the whole
// machine; one more record, the write sink, takes the writes of instructions for which no object
// can be had, and is never drawn. Free records sit on a stack like the task pool's.
//
// Numbers as programs use them, for executing task t: 1 to 30 are t's slots; 31 to 60 are the
// slots 1 to 30 of t's group root; anything else is no object.
#pragma once

#include <array>

#include "player/graphics/display_object.h"
#include "player/vm/task.h"

namespace zorv::player {

class ObjectPool {
 public:
  static constexpr int kRecords = 80;

  ObjectPool() { reset(); }
  // Every record free (boot).
  void reset();

  // Get or create: the object, or the write sink.
  DisplayObject& get(Task& t, int32_t n);
  // Look up only: the object, or the read sink.
  DisplayObject& lookup(Task& t, int32_t n);
  void free(Task& t, int32_t n);
  // Every slot 0 to 30 of t (its removal).
  void freeAll(Task& t);

  bool isSink(const DisplayObject* o) const { return o == &records_[0] || o == &writeSink_; }
  int liveCount() const { return taken_ - 1; }
  // Every record handed out, for walks over all objects.
  std::array<DisplayObject, kRecords>& records() { return records_; }

 private:
  // The owning task and slot of number n, or false.
  static bool slotOf(Task& t, int32_t n, Task*& owner, int& slot);
  void release(Task& owner, int slot);

  std::array<DisplayObject, kRecords> records_;
  std::array<DisplayObject*, kRecords> stack_{};
  int taken_ = 1;
  DisplayObject writeSink_;
};

}  // namespace zorv::player
