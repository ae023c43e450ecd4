// The virtual machine: program slots, global registers, the task pool and the scheduler. One
// Machine is made per process; all its storage is inline and fixed, and nothing is allocated while
// programs run.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "player/vm/display_port.h"
#include "player/vm/field_record.h"
#include "player/vm/host_link.h"
#include "player/vm/program_image.h"
#include "player/vm/task_pool.h"

namespace zorv::player {

constexpr int kGlobalRegisters = 4096;
constexpr int kGlobalRecords = 3;
// The random state a process starts with (any value from 1 to 32748 keeps the sequence going).
constexpr int32_t kRandomSeed = 4321;
// Instructions one task may execute in one tick before it is taken for an endless loop and stopped
// with a sequence error; far more than any game does in a tick, which lasts 16 ms.
constexpr uint32_t kDefaultInstructionBudget = 1u << 26;
// Program files one task may load in one tick before it is taken for an endless loop: a program that
// starts itself again with RunFile (the boot file into task 0, say) reads a file per instruction, so
// the instruction budget alone would let it spin for minutes. A game chains a file or two a tick.
constexpr uint32_t kProgramLoadsPerRun = 64;

// Program errors: the machine stops the task, reports the error with the opcode and its address,
// and sets the abort flag.
enum class Fault : uint8_t {
  None,
  EmptyOpcode,      // an opcode no instruction has, or above 255
  OutsideProgram,   // an instruction or operand word outside the task's program slot
  BadCondition,     // If with a condition other than 1 to 8
  EmptyReturn,      // Return with nothing on the call stack
  LocalIndex,       // a local variable outside 0 to 15
  RegisterIndex,    // a global register outside 0 to 4095
  RecordSlot,       // a field of a record slot that holds no record
  ProgramSlot,      // RunFile with a program slot other than 0 to 3
  NamedSlot,        // a named task slot other than 0 to 15
  StringOutside,    // a string that does not end inside the task's program slot
  TableOutside,     // a table read outside the task's program slot
  NumberForm,       // DrawNumber with a form other than 0 to 3
  Runaway,          // no sleep, stop or end within the instruction or program-load budget
  Count
};

class Machine {
 public:
  Machine(DisplayPort& display, SequenceErrorSink& errors, ProgramFiles& files);
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // Resets tasks, display objects, views, CG banks and fades, loads "comboot.bin" into slot 0,
  // starts the boot task there and clears the abort flag.
  void boot();
  // One tick: registers from the host, every live task oldest first, orphans ended, ended tasks
  // removed, fades advanced.
  void schedulerTick(const TickInputs& in);

  // Reads a program file into a slot; reports "シーケンスファイルが読めませんでした" when it cannot.
  bool loadProgram(int slot, std::string_view sjisName);
  // Shows a sequence-error box with this Shift-JIS text and sets the abort flag. An instruction that
  // reports one stops its task (see execute), so one fault gives one box.
  void reportSequenceError(std::string_view sjisText);
  bool aborted() const { return aborted_; }

  // A reader or handler found a program error; the instruction's effect must not happen. The
  // dispatch loop reports it once the handler returns. Code that reads operands outside the
  // dispatch loop (text programs) calls raiseFault itself when faulted() is set.
  void fault(Fault f) {
    if (fault_ == Fault::None) fault_ = f;
  }
  bool faulted() const { return fault_ != Fault::None; }
  void raiseFault(Task& t);

  // Executes t until it sleeps, stops or ends (step 3 of a tick without the objects).
  void execute(Task& t);

  // The random number of the `Calc` instruction: 0 to n - 1 for positive n.
  int32_t random(int32_t n);

  void setInstructionBudget(uint32_t n) { budget_ = n; }
  // Position of the instruction word being executed (for instructions that run again next tick).
  CodePos instructionStart() const { return instructionStart_; }

  DisplayPort& display;
  ProgramImage image;
  std::array<float, kGlobalRegisters> regs{};
  std::array<FieldRecord, kGlobalRecords> records{};
  FieldRecord nullRecord;
  TaskPool tasks;
  float scratch = 0.0f;      // stores that have nowhere to go
  const float zero = 0.0f;   // what reads that have nowhere to come from see
  int32_t randomState = kRandomSeed;

 private:
  void runTask(Task& t);
  void endOrphan(Task& t);
  void stopTask(Task& t);

  SequenceErrorSink& errors_;
  ProgramFiles& files_;
  bool aborted_ = false;
  uint32_t errorsReported_ = 0;  // counts every box, so execute sees an instruction that reported one
  uint32_t programsLoaded_ = 0;  // counts every load, so execute sees a task that keeps loading
  Fault fault_ = Fault::None;
  CodePos instructionStart_ = 0;
  uint32_t budget_ = kDefaultInstructionBudget;
  std::array<uint8_t, kSlotBytes> staging_{};  // a program file being read
};

}  // namespace zorv::player
