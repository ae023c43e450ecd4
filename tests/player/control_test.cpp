// Row 0 of the instruction set: arithmetic, tables, jumps, branches, sleeps, calls.
#include <cmath>

#include "tests/player/vm_harness.h"

namespace zorv::player {
namespace {

using testing::Vm;

// The first Calc loads dst into g100 and the second combines it with src, so g100 is both left
// operand and result. Bit operations drop the fractions first: 6.9 and 3.5 become 6 and 3, and 6
// AND 3 is 2. Unknown operation numbers such as 10 leave the 5 in place.
TEST(Control, CalcEverySubOperation) {
  struct Case {
    const char* op;
    const char* dst;
    const char* src;
    float expected;  // NAN: expect not-a-number
  } cases[] = {
      {"set", "5", "2", 2},        {"add", "5", "2", 7},       {"sub", "5", "2", 3},
      {"and", "6.9", "3.5", 2},    {"and", "-1", "6", 6},      {"or", "6", "9", 15},
      {"xor", "6", "3", 5},        {"mul", "5", "-2", -10},    {"div", "5", "2", 2.5},
      {"div", "1", "0", INFINITY}, {"div", "0", "0", NAN},     {"sqrt", "0", "16.9", 4},
      {"sqrt", "0", "-4", NAN},    {"10", "5", "2", 5},        {"65535", "5", "2", 5},
  };
  for (const Case& c : cases) {
    Vm vm(std::string("Calc ") + c.dst + ", g100\nCalc." + c.op + " " + c.src + ", g100\nEnd\n");
    vm.tick();
    // Not-a-number differs even from itself, so an equality check could not pass for these rows.
    if (std::isnan(c.expected))
      EXPECT_TRUE(std::isnan(vm.reg(100))) << c.op << " " << c.dst << " " << c.src;
    else
      EXPECT_EQ(vm.reg(100), c.expected) << c.op << " " << c.dst << " " << c.src;
    // Division by zero, the root of a negative and unknown operations all pass without a report.
    EXPECT_TRUE(vm.errors.texts.empty());
  }
}

TEST(Control, RandomFollowsItsDocumentedSequence) {
  Vm vm(R"(
      Calc.random 100, g100
      Calc.random 100, g101
      Calc.random 100, g102
      Calc.random 134217727, g103
      Calc.random 0, g104
      End
  )");
  vm.tick();
  // Exact values hold because a new machine starts the sequence from the same state; an extra draw
  // anywhere before these would shift them.
  EXPECT_EQ(vm.reg(100), 22.0f);
  EXPECT_EQ(vm.reg(101), 6.0f);
  EXPECT_EQ(vm.reg(102), 46.0f);
  EXPECT_GE(vm.reg(103), 0.0f);  // a large range neither overflows nor goes negative
  // As a float this bound rounds up to 134217728, since a float has 24 significant bits.
  EXPECT_LT(vm.reg(103), 134217727.0f);
  EXPECT_EQ(vm.reg(104), 0.0f);
}

// The conditions none and any test a AND b: 6 and 9 share no bits, so none jumps, while 6 and 2
// share one, so any jumps. The fall-through stores 1 and the target 2, which tells a branch not
// taken from a program that never ran.
TEST(Control, IfEveryCondition) {
  struct Case {
    const char* cond;
    const char* a;
    const char* b;
    bool jumps;
  } cases[] = {
      {"eq", "2", "2", true},    {"eq", "2", "3", false}, {"ne", "2", "3", true},   {"ne", "2", "2", false},
      {"gt", "3", "2", true},    {"gt", "2", "2", false}, {"ge", "2", "2", true},   {"ge", "1", "2", false},
      {"lt", "-1", "0", true},   {"lt", "0", "0", false}, {"le", "0", "0", true},   {"le", "0.5", "0", false},
      {"none", "6", "9", true},  {"none", "6", "2", false}, {"any", "6", "2", true}, {"any", "6", "9", false},
      {"none", "6.9", "1.5", true},  // compared as integers: 6 AND 1 = 0
  };
  for (const Case& c : cases) {
    Vm vm(std::string("If.") + c.cond + " " + c.a + ", " + c.b + ", yes\n" +
          "Calc 1, g100\nEnd\nyes: Calc 2, g100\nEnd\n");
    vm.tick();
    EXPECT_EQ(vm.reg(100), c.jumps ? 2.0f : 1.0f) << c.cond << " " << c.a << " " << c.b;
  }
}

TEST(Control, IfWithNotANumberOnlyDiffers) {
  // Both eq and lt must fall through and ne must jump, even with the same register on both sides.
  // If ne fell through as well, the program would run into wrong and store 1.
  Vm vm(R"(
      Calc 0, g1
      Calc.div 0, g1          ; not-a-number
      If.eq g1, g1, wrong
      If.lt g1, 0, wrong
      If.ne g1, g1, right
  wrong: Calc 1, g100
      End
  right: Calc 2, g100
      End
  )");
  vm.tick();
  EXPECT_EQ(vm.reg(100), 2.0f);
}

// Valid indices run from 0 to the count less one, after the fraction is dropped: 2.9 picks c,
// while 3 and -1 go on to the code after the list.
TEST(Control, SwitchJumpsInsideTheListAndContinuesOutside) {
  struct Case {
    const char* index;
    float expected;
  } cases[] = {{"0", 10}, {"1", 11}, {"2", 12}, {"3", 99}, {"-1", 99}, {"2.9", 12}};
  for (const Case& c : cases) {
    Vm vm(std::string("Switch ") + c.index + ", a, b, c\n" + R"(
        Calc 99, g100
        End
    a:  Calc 10, g100
        End
    b:  Calc 11, g100
        End
    c:  Calc 12, g100
        End
    )");
    vm.tick();
    EXPECT_EQ(vm.reg(100), c.expected) << "index " << c.index;
  }
  // With an empty list even index 0 is outside, and execution continues right after it.
  Vm empty("Switch 0\nCalc 99, g100\nEnd\n");
  empty.tick();
  EXPECT_EQ(empty.reg(100), 99.0f);
}

// With g7 at 2, index 1 lies inside the list and picks b, giving 11; a count read as 0 would go on
// to 99.
TEST(Control, SwitchCountMayComeFromAVariable) {
  // Written word by word: the assembler always writes the count as a constant.
  Vm vm(R"(
      Calc 2, g7
      .word 0x0006            ; Switch
      .ops 1, g7, a, b        ; index 1 of a list whose length g7 holds
      Calc 99, g100
      End
  a:  Calc 10, g100
      End
  b:  Calc 11, g100
      End
  )");
  vm.tick();
  EXPECT_EQ(vm.reg(100), 11.0f);
}

TEST(Control, LoadTableDecodesConstantsOnly) {
  Vm vm(R"(
      Calc 3, g1
      LoadTable table, 0, g100
      LoadTable table, 1, g101
      LoadTable table, 2, g102
      LoadTable table, g1, g103
      End
  table: .ops 1.5, -2, g5, 7q8
  )");
  // Set so that a lookup following the variable word would give 42 instead of the expected 0.0.
  vm.reg(5) = 42.0f;
  vm.tick();
  EXPECT_EQ(vm.reg(100), 1.5f);
  EXPECT_EQ(vm.reg(101), -2.0f);
  EXPECT_EQ(vm.reg(102), 0.0f);  // a variable word in a table reads as 0.0
  EXPECT_EQ(vm.reg(103), 7.0f);
}

// A label used as a value is stored in a register like any number, and Jump takes its target from
// there. Falling past the jump would store 1.
TEST(Control, JumpTargetsMayBeComputed) {
  Vm vm(R"(
      Calc there, g1
      Jump g1
      Calc 1, g100
      End
  there: Calc 2, g100
      End
  )");
  vm.tick();
  EXPECT_EQ(vm.reg(100), 2.0f);
}

// Sleep 3 entered in tick 1 resumes in tick 4. Counts of 0 and -5 act like 1, so a task always
// gives up the rest of its tick, and this endless loop cannot hang the scheduler.
TEST(Control, SleepResumesWhenTheCountDropsBelowOne) {
  struct Case {
    const char* ticks;
    int resumesInTick;
  } cases[] = {{"1", 2}, {"0", 2}, {"-5", 2}, {"3", 4}};
  for (const Case& c : cases) {
    Vm vm(std::string("loop: Calc.add 1, g100\nSleep ") + c.ticks + "\nJump loop\n");
    for (int tick = 1; tick <= c.resumesInTick; ++tick) {
      vm.tick();
      EXPECT_EQ(vm.reg(100), tick < c.resumesInTick ? 1.0f : 2.0f) << "Sleep " << c.ticks << ", tick " << tick;
    }
  }
  // Not-a-number ticks read as the most negative integer: the countdown must not wrap around.
  Vm nan("Calc.div 0, g1\nloop: Calc.add 1, g100\nSleep g1\nJump loop\n");
  // The loop adds once in each tick, so 3 shows that the sleep lasted a single tick; a wrapped
  // count would leave g100 at 1.
  nan.tick(3);
  EXPECT_EQ(nan.reg(100), 3.0f);
}

TEST(Control, WaitEqualIsEvaluatedAgainEveryTick) {
  Vm vm(R"(
      Calc.add 1, g101        ; runs once: the wait repeats only itself
      WaitEqual g100, 3
      Calc 1, g102
      End
  )");
  vm.tick(3);
  EXPECT_EQ(vm.reg(101), 1.0f);
  EXPECT_EQ(vm.reg(102), 0.0f);
  // The register changes between ticks, from outside the program; the next tick repeats the
  // comparison, passes it and runs on to End, which removes the task.
  vm.reg(100) = 3.0f;
  vm.tick();
  EXPECT_EQ(vm.reg(102), 1.0f);
  EXPECT_EQ(vm.live(), 0);
}

TEST(Control, YieldJumpContinuesAtTheTargetNextTick) {
  Vm vm(R"(
      Calc.add 1, g100
      YieldJump next
      Calc 99, g100
  next: Calc.add 10, g100
      End
  )");
  // The yield ends this tick at once, so the target's 10 is not added until the second, and the 99
  // in between is skipped.
  vm.tick();
  EXPECT_EQ(vm.reg(100), 1.0f);
  vm.tick();
  EXPECT_EQ(vm.reg(100), 11.0f);
}

// The main program's call is the first level, so the sixteenth invocation of f runs at depth 16.
// Its own Call is passed over, it adds to g101 and returns, and the other fifteen follow. A
// seventeenth invocation would raise g100 to 17 and jump to never, which sets g103. The refused
// call reports no error.
TEST(Control, CallSixteenDeepThenTheSeventeenthIsNotMade) {
  Vm vm(R"(
      Call f
      Calc 1, g102
      End
  f:  Calc.add 1, g100        ; invocations
      If.ge g100, 17, never
      Call f                  ; at depth 16 this continues without calling
      Calc.add 1, g101        ; one per invocation on the way out
      Return
  never: Calc 1, g103
      End
  )");
  vm.tick();
  EXPECT_EQ(vm.reg(100), 16.0f);
  EXPECT_EQ(vm.reg(101), 16.0f);
  EXPECT_EQ(vm.reg(102), 1.0f);
  EXPECT_EQ(vm.reg(103), 0.0f);
  EXPECT_TRUE(vm.errors.texts.empty());
}

TEST(Control, EndAndStopLeaveDifferentStates) {
  Vm vm("Stop\n");
  vm.tick(3);
  ASSERT_EQ(vm.live(), 1);  // a stopped task stays
  // A stopped task keeps its place in the list but has no code position left, so later ticks find
  // nothing to run; End takes the task out of the list.
  EXPECT_EQ(vm.machine->tasks.oldest()->state, kStopped);
  EXPECT_EQ(vm.machine->tasks.oldest()->pc, kNoCode);
  Vm ended("End\n");
  ended.tick();
  EXPECT_EQ(ended.live(), 0);
}

}  // namespace
}  // namespace zorv::player
