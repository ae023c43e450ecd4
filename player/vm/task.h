// A task: one piece of game logic with its own program position, call stack, sixteen locals and up
// to thirty display objects. Tasks are records of a fixed pool (task_pool.h); references between
// them are plain pointers into that pool.
#pragma once

#include <array>
#include <cstdint>

#include "player/vm/field_record.h"
#include "player/vm/program_image.h"

namespace zorv::player {

struct DisplayObject;  // owned by the display-object layer

enum TaskKind : int32_t { kMember = 0, kGroupRoot = 1, kDetachedRoot = 2 };
enum TaskState : int32_t { kEnded = 0, kStopped = 1, kSleeping = 2, kRunning = 3 };

constexpr int kNamedSlots = 16;
constexpr int kCallDepth = 16;
constexpr int kLocals = 16;
constexpr int kObjectSlots = 31;  // slot 0 is never used
constexpr int kRecordSlots = 5;   // A to E

struct Task {
  Task* older = nullptr;   // towards the oldest end of the live list
  Task* newer = nullptr;   // towards the newest end; null for the newest
  Task* parent = nullptr;  // the task that started this one; null for the boot task
  Task* target = nullptr;  // the task last started or selected (operand mode 7)
  int32_t kind = kMember;
  Task* root = nullptr;  // the group root (itself for roots)
  std::array<Task*, kNamedSlots> named{};  // used in roots only
  int32_t state = kEnded;
  int32_t sleepTicks = 0;
  uint32_t opcode = 0;  // low half of the instruction word being executed
  uint32_t extra = 0;   // its high half
  CodePos codeBase = 0;  // start of the program this task executes
  CodePos pc = kNoCode;  // next word to fetch; kNoCode once the task stopped or ended
  std::array<CodePos, kCallDepth> callStack{};
  int32_t callDepth = 0;
  std::array<float, kLocals> locals{};
  uint32_t objectMask = 0;  // bit n set while object slot n is occupied
  std::array<DisplayObject*, kObjectSlots> objects{};
  std::array<FieldRecord*, kRecordSlots> recordSlots{};
};

}  // namespace zorv::player
