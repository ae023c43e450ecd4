// Instruction handlers (one per instruction; the table in instruction_set.cpp names them).
#pragma once

#include "player/vm/machine.h"
#include "player/vm/hot_ops.h"
#include "player/vm/operands.h"

namespace zorv::player::ops {

// Row 0, control flow (Calc, Jump and If are in hot_ops.h).
void end(Machine&, Task&);
void stop(Machine&, Task&);
void loadTable(Machine&, Task&);
void branchSwitch(Machine&, Task&);
void sleep(Machine&, Task&);
void waitEqual(Machine&, Task&);
void yieldJump(Machine&, Task&);
void call(Machine&, Task&);
void ret(Machine&, Task&);

// Row 1, tasks.
void startMember(Machine&, Task&);
void stopNamed(Machine&, Task&);
void killNamed(Machine&, Task&);
void waitNamed(Machine&, Task&);
void replaceNamed(Machine&, Task&);
void registerTarget(Machine&, Task&);
void selectTarget(Machine&, Task&);
void spawn(Machine&, Task&);
void killDetached(Machine&, Task&);
void restartParent(Machine&, Task&);
void stopParent(Machine&, Task&);
void killParent(Machine&, Task&);

// Row 3, files and CG banks.
void runFile(Machine&, Task&);
void unloadCg(Machine&, Task&);
void loadCg(Machine&, Task&);
void unloadCgOperand(Machine&, Task&);

// Instructions whose effect belongs to the display-object layer: their operands are read here and
// handed on (display_port.h).
void display(Machine&, Task&);
void drawNumber(Machine&, Task&);
void defineFont(Machine&, Task&);
// Instructions without effect: their operands are read and dropped.
void ignore(Machine&, Task&);

// Sleeps one tick and runs the current instruction again then.
inline void again(Machine& m, Task& t) {
  t.pc = m.instructionStart();
  t.state = kSleeping;
  t.sleepTicks = 1;
}

}  // namespace zorv::player::ops
