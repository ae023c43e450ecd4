// The scheduler tick: registers from the host, the order of the walk, object processing, removal,
// the fades hook, and the abort behaviour after a sequence error.
#include "tests/player/vm_harness.h"

namespace zorv::player {
namespace {

using testing::Vm;

TEST(Scheduler, RegistersOneToTwentySevenComeFromTheHostEveryTick) {
  // The program copies what it sees in registers 1 to 27 to 301 to 327, then spoils register 4.
  std::string copy;
  for (int r = 1; r <= 27; ++r) copy += "Calc g" + std::to_string(r) + ", g" + std::to_string(300 + r) + "\n";
  Vm vm("loop:\n" + copy + R"(
      Calc 100, g4             ; overwritten by the next tick
      Calc 5, g28              ; the program's own
      Sleep 1
      Jump loop
  )");
  TickInputs in;
  in.machineMs = 1, in.renderMs = 2, in.presentMs = 3;
  in.pad = {.left = 1, .right = 0, .up = 1, .down = 0, .direction = 3, .z = 1, .x = 0, .c = 1, .v = 0,
            .keypad7 = 1, .keypad9 = 0, .q = 1, .axisX = -127, .axisY = -127};
  in.edges = {.left = 0, .right = 0, .up = 1, .down = 0, .direction = -1, .z = 0, .x = 0, .c = 1, .v = 0,
              .keypad7 = 0, .keypad9 = 0, .q = 1, .axisX = 0, .axisY = 0};
  vm.tick(1, in);
  vm.tick(1, in);
  // Up, Down, Left, Right, direction, Z, X, C, V, keypad 7, keypad 9, Q; then the same edges.
  const float expected[28] = {0, 1, 2, 3, 1, 0, 1, 0, 3, 1, 0, 1, 0, 1, 0, 1, 1, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 1};
  for (int r = 1; r <= 27; ++r) EXPECT_EQ(vm.reg(300 + r), expected[r]) << "register " << r;
  EXPECT_EQ(vm.reg(28), 5.0f);
}

TEST(Scheduler, OldestFirstAndTasksCreatedDuringTheWalkRunInTheSameTick) {
  Vm vm(R"(
      Calc 1, g100
      StartMember.1 second
      Calc 3, g100             ; before the new task: it runs after this one sleeps
      Sleep 1000
  second:
      Calc.mul 10, g100
      StartMember.2 third      ; started by a task started this tick
      Sleep 1000
  third:
      Calc.add 1, g100
      Sleep 1000
  )");
  vm.tick();
  EXPECT_EQ(vm.reg(100), 31.0f);
  EXPECT_EQ(vm.live(), 3);
}

TEST(Scheduler, ObjectsAreProcessedForLiveTasksEvenWhenStoppedOrAsleep) {
  Vm vm(R"(
      StartMember.1 sleeper
      StartMember.2 ender
      Stop
  sleeper:
      Sleep 1000
  ender:
      End
  )");
  // Mark every task as owning objects once the tick has made them.
  vm.tick();
  for (Task* t = vm.machine->tasks.oldest(); t != nullptr; t = t->newer) t->objectMask = 2;
  vm.display.processed = 0;
  vm.tick();
  EXPECT_EQ(vm.display.processed, 2);  // the stopped root and the sleeper
}

TEST(Scheduler, RemovalThenFadesCloseEveryTick) {
  Vm vm(R"(
      StartMember.1 ender
      Sleep 1000
  ender:
      End
  )");
  vm.display.hooks.clear();
  vm.tick();
  EXPECT_EQ(vm.display.hooks, (std::vector<std::string>{"release", "fades"}));
  vm.tick();
  EXPECT_EQ(vm.display.hooks.back(), "fades");
  EXPECT_EQ(vm.display.hooks.size(), 3u);
}

TEST(Scheduler, AfterASequenceErrorOnlyTheOldestTaskRuns) {
  Vm vm(R"(
  main:
      StartMember.1 counter
      StartMember.2 faulty
  loop:
      Calc.add 1, g100
      Sleep 1
      Jump loop
  counter:
      Calc.add 1, g101
      If.eq g101, 2, finish    ; ends in the tick of the error, before it
      Sleep 1
      Jump counter
  finish:
      End
  faulty:
      Sleep 1
      .word 0x0027             ; an empty opcode
  )");
  vm.tick();
  EXPECT_FALSE(vm.machine->aborted());
  vm.display.hooks.clear();
  vm.tick();
  EXPECT_TRUE(vm.machine->aborted());
  EXPECT_EQ(vm.errors.texts.size(), 1u);
  EXPECT_EQ(vm.live(), 3);  // the ended counter is not removed
  EXPECT_TRUE(vm.display.hooks.empty());  // neither removal nor fades
  vm.tick(3);
  EXPECT_EQ(vm.reg(100), 5.0f);
  EXPECT_EQ(vm.reg(101), 2.0f);
  EXPECT_EQ(vm.live(), 3);
  // A boot clears the abort flag and starts afresh.
  vm.machine->boot();
  EXPECT_FALSE(vm.machine->aborted());
  EXPECT_EQ(vm.live(), 1);
}

TEST(Scheduler, BootResetsTasksAndRegistryButKeepsRegisters) {
  Vm vm(R"(
      StartMember.1 worker
      Register 3
      Calc 4, g500
      Calc 6, R1[5]
      Sleep 1000
  worker:
      Sleep 1000
  )");
  vm.tick();
  ASSERT_EQ(vm.live(), 2);
  vm.display.hooks.clear();
  vm.machine->boot();
  EXPECT_EQ(vm.display.hooks, std::vector<std::string>{"boot"});
  EXPECT_EQ(vm.live(), 1);
  EXPECT_TRUE(vm.machine->tasks.isNull(vm.machine->tasks.registry(3)));
  EXPECT_EQ(vm.reg(500), 4.0f);
  EXPECT_EQ(vm.machine->records[0].words[fieldWord(5)], 6.0f);
}

}  // namespace
}  // namespace zorv::player
