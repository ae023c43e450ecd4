// Row 1 of the instruction set: named slots, targets and the registry, detached tasks, parents;
// and how tasks end together in one tick.
#include "tests/player/vm_harness.h"

namespace zorv::player {
namespace {

using testing::Vm;

// Follows the newer links from the oldest task, so an index is a position among the tasks still
// listed and shifts down when an older one is removed. Past the newest task the result is null, so
// check the live count before dereferencing it.
Task* taskAt(Vm& vm, int index) {  // 0 = oldest
  Task* t = vm.machine->tasks.oldest();
  while (t != nullptr && index-- > 0) t = t->newer;
  return t;
}

// The main loop issues StartMember.1 once a tick. The first one creates the worker; each later one
// finds it stopped in slot 1 and runs it again from its label.
TEST(Tasks, StartMemberCreatesOnceThenRestartsTheSameTask) {
  Vm vm(R"(
      Calc 5, l3
  again:
      StartMember.1 worker
      Sleep 1
      Jump again
  worker:
      Calc.add 1, g100         ; runs in the tick it was started
      Calc parent.l3, g101     ; the parent of a member is its root
      Calc root.l3, g102
      Calc.add 1, l0           ; l0 starts at 0 on every (re)start
      Calc l0, g103
      Calc.add 1, l5           ; other locals are kept
      Calc l5, g104
      Stop
  )");
  vm.tick();
  EXPECT_EQ(vm.reg(100), 1.0f);
  EXPECT_EQ(vm.reg(101), 5.0f);
  EXPECT_EQ(vm.reg(102), 5.0f);
  ASSERT_EQ(vm.live(), 2);
  Task* worker = taskAt(vm, 1);
  EXPECT_EQ(worker->kind, kMember);
  EXPECT_EQ(worker->root, taskAt(vm, 0));
  EXPECT_EQ(taskAt(vm, 0)->named[1], worker);
  EXPECT_EQ(taskAt(vm, 0)->target, worker);
  // Two more restarts make three runs in all: g100 and l5 count to 3, while l0 is cleared before
  // each run and so reads 1 again.
  vm.tick(2);
  EXPECT_EQ(vm.live(), 2);
  EXPECT_EQ(taskAt(vm, 1), worker);
  EXPECT_EQ(vm.reg(100), 3.0f);
  EXPECT_EQ(vm.reg(103), 1.0f);
  EXPECT_EQ(vm.reg(104), 3.0f);
}

// The limit of 99 counts the main task too, so of 100 Spawn tries 98 succeed and the last two
// fail. A failed start must still step over its label operand, or the next word would be decoded
// from the wrong place; g103 and g104 show that execution carried on correctly.
TEST(Tasks, NinetyNineLiveTasksThenStartsFailSoftly) {
  Vm vm(R"(
      Calc 0, g100
  loop:
      Spawn child
      Calc.add 1, g100
      If.lt g100, 100, loop    ; 100 tries; 98 children fit beside this task
      Calc 3, target.l0        ; the last start failed: target is the null task
      Calc target.l0, g101
      StartMember.2 child      ; fails too; its operand is stepped over
      Calc 7, g103
      ReplaceNamed.3 child
      Calc 8, g104
      Sleep 1000
  child:
      Calc.add 1, g102         ; every child runs in the tick it was made
      Sleep 1000
  )");
  vm.tick();
  EXPECT_EQ(vm.live(), 99);
  EXPECT_TRUE(vm.machine->tasks.full());
  EXPECT_EQ(vm.machine->tasks.create(nullptr), nullptr);
  // The 3 written through the null target was dropped, so reading it back gives 0.
  EXPECT_EQ(vm.reg(101), 0.0f);
  EXPECT_EQ(vm.reg(102), 98.0f);
  EXPECT_EQ(vm.reg(103), 7.0f);
  EXPECT_EQ(vm.reg(104), 8.0f);
  Task* main = taskAt(vm, 0);
  EXPECT_EQ(main->named[2], nullptr);
  EXPECT_EQ(main->named[3], nullptr);
  EXPECT_TRUE(vm.machine->tasks.isNull(main->target));
  EXPECT_TRUE(vm.errors.texts.empty());
}

// The walk goes oldest first, so the main task looks at slot 1 before the worker runs in the same
// tick. A worker that stops in tick 4 is therefore noticed only in tick 5.
TEST(Tasks, WaitNamedWaitsForAStopAndNotForAnEmptySlot) {
  Vm vm(R"(
      StartMember.1 worker
      WaitNamed.1
      Calc 1, g100
      WaitNamed.2              ; empty: continues at once
      Calc 1, g101
      KillNamed.1
      Sleep 1
      StartMember.1 worker     ; the killed task was removed and its slot emptied
      Sleep 1000
  worker:
      Calc.add 1, g102
      Sleep 3
      Stop
  )");
  for (int tick = 1; tick <= 4; ++tick) {
    vm.tick();
    EXPECT_EQ(vm.reg(100), 0.0f) << "tick " << tick;
  }
  vm.tick();  // the worker stopped late in tick 4
  EXPECT_EQ(vm.reg(100), 1.0f);
  EXPECT_EQ(vm.reg(101), 1.0f);
  EXPECT_EQ(vm.live(), 1);  // killed in tick 5, removed at its end
  EXPECT_EQ(taskAt(vm, 0)->named[1], nullptr);
  vm.tick();
  // Slot 1 was emptied by the removal, so this StartMember makes a fresh task instead of
  // restarting one, and g102 goes from 1 to 2.
  EXPECT_EQ(vm.live(), 2);
  EXPECT_EQ(vm.reg(102), 2.0f);
}

TEST(Tasks, StopNamedKeepsTheTaskAndKillNamedEndsIt) {
  Vm vm(R"(
      StartMember.1 worker
      StartMember.2 worker
      StopNamed.1
      KillNamed.2
      Sleep 1000
  worker:
      Sleep 1000
  )");
  // Both workers are dealt with before the walk reaches them. The stopped one stays live and in
  // its slot; the killed one is gone by the end of the tick, leaving the root and one worker.
  vm.tick();
  ASSERT_EQ(vm.live(), 2);
  Task* stopped = taskAt(vm, 1);
  EXPECT_EQ(stopped->state, kStopped);
  EXPECT_EQ(stopped->pc, kNoCode);
  EXPECT_EQ(taskAt(vm, 0)->named[1], stopped);
  EXPECT_EQ(taskAt(vm, 0)->named[2], nullptr);
}

TEST(Tasks, ReplaceNamedEndsTheOldTaskAndStartsANewRoot) {
  Vm vm(R"(
      ReplaceNamed.3 first
      Sleep 1
      ReplaceNamed.3 second
      Sleep 1000
  first:
      Calc l0, g100            ; the slot number
      Calc.add 1, g101
      Sleep 1000
  second:
      Calc.add 1, g102
      Sleep 1000
  )");
  vm.tick();
  EXPECT_EQ(vm.reg(100), 3.0f);
  EXPECT_EQ(vm.reg(101), 1.0f);
  vm.tick();
  EXPECT_EQ(vm.reg(102), 1.0f);
  // The first task was ended by the second ReplaceNamed.3 and removed at the end of that tick, so
  // the count stays at 2 and index 1 now finds its successor.
  ASSERT_EQ(vm.live(), 2);
  Task* second = taskAt(vm, 1);
  EXPECT_EQ(second->kind, kGroupRoot);
  EXPECT_EQ(second->parent, taskAt(vm, 0));
  EXPECT_EQ(taskAt(vm, 0)->named[3], second);
}

// Entry numbers wrap in both directions: 300 - 256 = 44 and -212 + 256 = 44, so a negative number
// must not index below the table.
TEST(Tasks, RegistryStoresTargetsModulo256) {
  Vm vm(R"(
      StartMember.1 worker     ; target = worker
      Register 300             ; entry 44
      Select 5                 ; an empty entry: the null task
      Calc 9, target.l2        ; goes nowhere
      Select -212              ; entry 44 again
      Calc 4, target.l2
      Sleep 1000
  worker:
      Sleep 1
      Calc l2, g100
      Sleep 1000
  )");
  vm.tick(2);
  EXPECT_EQ(vm.reg(100), 4.0f);
  // The worker's 4 would hide a stray 9 written earlier, so the null task's own local is checked
  // as well: a write to it must leave no value for later readers.
  EXPECT_EQ(vm.machine->tasks.nullTask()->locals[2], 0.0f);
}

TEST(Tasks, ReferencesToARemovedTaskAreCleared) {
  // The worker's record is reused by the next task; the old slot and registry entry must not
  // reach the newcomer.
  Vm vm(R"(
      StartMember.1 worker
      Register 7
      Sleep 1                  ; the worker ends and is removed
      Spawn newcomer           ; takes the freed record
      Select 7
      Calc 5, target.l1
      StartMember.1 worker     ; slot 1 is empty again: a new task
      Calc 1, g101
      Sleep 1000
  worker:
      End
  newcomer:
      Sleep 1
      Calc l1, g100
      Sleep 1000
  )");
  vm.tick();
  EXPECT_EQ(vm.live(), 1);
  EXPECT_EQ(taskAt(vm, 0)->named[1], nullptr);
  vm.tick(2);
  EXPECT_EQ(vm.reg(101), 1.0f);
  // A stale registry entry would have put the 5 into the newcomer's l1, which it copies to g100
  // one tick later.
  EXPECT_EQ(vm.reg(100), 0.0f);
  EXPECT_EQ(vm.live(), 2);  // the second worker ended at once; the newcomer lives
}

TEST(Tasks, DetachedTaskOutlivesItsParentWhileOtherChildrenEndWithIt) {
  Vm vm(R"(
      Calc 7, l0
      Spawn.4 detached
      ReplaceNamed.1 child
      End
  detached:
      Calc l0, g103            ; the start argument
      Calc.add 1, g100
      Calc parent.l0, g101     ; 7 while the parent is still there, 0 once it is gone
      KillParent               ; no parent any more after the first tick: nothing
      Sleep 1
      Jump detached
  child:
      Calc.add 1, g102         ; never: it ends with its parent before it runs
      Sleep 1
      Jump child
  )");
  vm.tick();
  EXPECT_EQ(vm.reg(103), 4.0f);
  EXPECT_EQ(vm.reg(100), 1.0f);
  // The parent had already executed End, but its record stays readable until removal at the end of
  // the tick.
  EXPECT_EQ(vm.reg(101), 7.0f);
  EXPECT_EQ(vm.reg(102), 0.0f);
  ASSERT_EQ(vm.live(), 1);
  Task* detached = taskAt(vm, 0);
  EXPECT_EQ(detached->kind, kDetachedRoot);
  EXPECT_EQ(detached->parent, nullptr);
  // With the parent link null, parent.l0 reads 0 and KillParent has no target, so the detached
  // task keeps looping: g100 goes from 1 to 3.
  vm.tick(2);
  EXPECT_EQ(vm.reg(100), 3.0f);
  EXPECT_EQ(vm.reg(101), 0.0f);
  EXPECT_EQ(vm.live(), 1);
}

// KillDetached ends every detached task; the children of those end in the same tick, whether they
// ran before the kill (caught after the walk) or after it (ended when the walk reaches them).
TEST(Tasks, KillDetachedAndOrphansEndInTheSameTick) {
  // The two passes place the killer at opposite ends of the walk. As the oldest task it kills
  // before the spinning tasks are reached; as the newest it kills after they have already run in
  // that tick.
  for (bool killerIsNewest : {false, true}) {
    Vm vm(std::string(R"(
        Spawn group
    )") + (killerIsNewest ? "Sleep 1\nStartMember.1 killer\n" : "") + R"(
    wait:
        Sleep 1
        If.eq g200, 0, wait
    )" + (killerIsNewest ? "Sleep 1000\n" : "KillDetached\nSleep 1000\n") + R"(
    killer:
        Sleep 1
        If.eq g200, 0, killer
        KillDetached
        Sleep 1000
    group:
        ReplaceNamed.1 spin    ; a root child
        StartMember.2 spin     ; a member
        Spawn spin             ; a detached child: ended by KillDetached itself
    spin:
        Calc.add 1, g100
        Sleep 1
        Jump spin
    )");
    vm.tick(2);
    int before = vm.live();
    // The main task, the group and its three spinning children make 5; the separate killer makes
    // 6.
    EXPECT_EQ(before, killerIsNewest ? 6 : 5);
    // Set from the host between ticks, so the tree is complete before the kill and the kill falls
    // in the very next tick.
    vm.reg(200) = 1.0f;
    vm.tick();
    EXPECT_EQ(vm.live(), killerIsNewest ? 2 : 1) << (killerIsNewest ? "killer newest" : "killer oldest");
    for (Task* t = vm.machine->tasks.oldest(); t != nullptr; t = t->newer) EXPECT_NE(t->kind, kDetachedRoot);
  }
}

TEST(Tasks, ParentInstructions) {
  Vm vm(R"(
      RestartParent nowhere    ; the boot task has no parent: the operand is skipped
      Calc 1, g103
      StartMember.1 child
      Sleep 1000
  restarted:
      Calc.add 10, g101
      StartMember.2 stopper
      Sleep 1000
  child:
      Sleep 1
      RestartParent restarted  ; the parent ran earlier this tick: it runs again next tick
      Stop
  stopper:
      StopParent
      Stop
  nowhere:
      Calc 99, g103
      End
  )");
  vm.tick();
  EXPECT_EQ(vm.reg(103), 1.0f);
  vm.tick();
  // The restart only redirects the parent, whose turn in this tick has passed. It also has to cut
  // short the Sleep 1000, or g101 would still be 0 after the next tick.
  EXPECT_EQ(vm.reg(101), 0.0f);
  vm.tick();
  EXPECT_EQ(vm.reg(101), 10.0f);
  Task* root = taskAt(vm, 0);
  EXPECT_EQ(root->state, kStopped);
  EXPECT_EQ(root->pc, kNoCode);
  // Stopping does not remove a task: the root, the child and the stopper are all stopped, yet all
  // still count as live.
  EXPECT_EQ(vm.live(), 3);
}

// The killer is itself a member of the root it kills, so it goes too, although its own next
// instruction is a long sleep. One tick leaves no task at all.
TEST(Tasks, KillParentEndsTheMembersInTheSameTick) {
  Vm vm(R"(
      StartMember.1 killer
      StartMember.2 bystander
      Sleep 1000
  killer:
      KillParent
      Sleep 1000
  bystander:
      Calc.add 1, g100         ; never: its root ended before it ran
      Sleep 1000
  )");
  vm.tick();
  EXPECT_EQ(vm.live(), 0);
  EXPECT_EQ(vm.reg(100), 0.0f);
}

}  // namespace
}  // namespace zorv::player
