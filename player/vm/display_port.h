// What the machine asks of the display-object layer (CG banks, display objects, views, screen fades,
// text state). The machine reads every operand itself, so programs stay in step whatever the layer
// does; the layer receives the values already read.
#pragma once

#include <cstdint>

#include "player/vm/operand_list.h"

namespace zorv::player {

struct Task;

class DisplayPort {
 public:
  virtual ~DisplayPort() = default;

  // Boot: display-object pool, the eight views, CG banks (all unloaded), the four screen fades.
  virtual void bootReset() = 0;
  // A task is being removed: free its display objects and drop whatever refers to the task.
  virtual void releaseTask(Task& t) = 0;
  // After a task ran in a tick (and did not end): advance and draw its objects, slots 1 to 30.
  virtual void processObjects(Task& t) = 0;
  // End of a scheduler tick.
  virtual void advanceFades() = 0;

  // 0 loaded (now or before), -1 file unreadable (already reported), -2 store full.
  virtual int loadCg(int32_t bank) = 0;
  virtual void unloadAllCg() = 0;
  virtual void defineFont(int32_t font, float width, float height, float scaleX, float scaleY,
                          const int32_t (&cells)[96]) = 0;

  // The effect of a screen-colour, text or display-object instruction (t.opcode, t.extra) whose
  // operands, listed in the instruction set, have been read into `ops`. An effect may move the
  // task on (IfAnimating sets t.pc) or make it wait (WaitAnimation: the instruction runs again next
  // tick from Machine::instructionStart()).
  virtual void instruction(Task& t, const OperandList& ops) = 0;
};

}  // namespace zorv::player

namespace zorv::player {

// A display layer that shows nothing: for running programs where no picture is wanted (benchmarks,
// fuzzing) and as the base of test doubles.
class NullDisplay : public DisplayPort {
 public:
  void bootReset() override {}
  void releaseTask(Task&) override {}
  void processObjects(Task&) override {}
  void advanceFades() override {}
  int loadCg(int32_t) override { return 0; }
  void unloadAllCg() override {}
  void defineFont(int32_t, float, float, float, float, const int32_t (&)[96]) override {}
  void instruction(Task&, const OperandList&) override {}
};

}  // namespace zorv::player
