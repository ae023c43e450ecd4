// Program errors: each stops its task with a sequence error naming the instruction and its word
// address, sets the abort flag, and runs nothing after it.
#include "tests/player/vm_harness.h"

namespace zorv::player {
namespace {

using testing::Vm;

TEST(ProgramErrors, EachIsReportedWithInstructionAndAddress) {
  struct Case {
    const char* program;  // the faulty instruction follows one Calc (3 words)
    const char* message;  // the whole text of the box
  } cases[] = {
      {".word 0x0027", "未定義の命令です\n命令 0x27  アドレス 0x0003"},
      {".word 0x0100", "未定義の命令です\n命令 0x100  アドレス 0x0003"},
      {"If.0 1, 1, 0", "If の条件番号が 1 から 8 の外です\n命令 0x05 If  アドレス 0x0003"},
      {"If.9 1, 1, 0", "If の条件番号が 1 から 8 の外です\n命令 0x05 If  アドレス 0x0003"},
      {"Return", "Call していないのに Return しました\n命令 0x0D Return  アドレス 0x0003"},
      {"Calc @0x105, g1", "ローカル変数の番号が 0 から 15 の外です\n命令 0x02 Calc  アドレス 0x0003"},
      {"Calc 1, target.l0\nCalc @0xFFFFFFE7, g1", "ローカル変数の番号が 0 から 15 の外です\n命令 0x02 Calc  アドレス 0x0006"},
      {"Calc @0x10004, g1", "レジスタの番号が 0 から 4095 の外です\n命令 0x02 Calc  アドレス 0x0003"},
      {"Calc 1, @0xFFFFFFE4", "レジスタの番号が 0 から 4095 の外です\n命令 0x02 Calc  アドレス 0x0003"},
      {"Calc A[3], g1", "レコードスロットにレコードがありません\n命令 0x02 Calc  アドレス 0x0003"},
      {"RunFile.4 \"x.bin\", 1", "プログラムスロットの番号が 0 から 3 の外です\n命令 0x30 RunFile  アドレス 0x0003"},
      {"RunFile.1 \"x.bin\", 16", "タスクスロットの番号が 0 から 15 の外です\n命令 0x30 RunFile  アドレス 0x0003"},
      {"RunFile.1 70000, 1", "文字列がプログラムの中で終わっていません\n命令 0x30 RunFile  アドレス 0x0003"},
      {"StartMember.16 0", "タスクスロットの番号が 0 から 15 の外です\n命令 0x10 StartMember  アドレス 0x0003"},
      {"WaitNamed.300", "タスクスロットの番号が 0 から 15 の外です\n命令 0x13 WaitNamed  アドレス 0x0003"},
      {"Jump -1", "プログラムの外を読もうとしました\nアドレス -1"},
      {"Jump 16384", "プログラムの外を読もうとしました\nアドレス 16384"},
      {"LoadTable 16380, 4, g1", "テーブルがプログラムの外にあります\n命令 0x03 LoadTable  アドレス 0x0003"},
      {"DefineFont 0, 16300", "テーブルがプログラムの外にあります\n命令 0x98 DefineFont  アドレス 0x0003"},
      {".word 0x00040049\n.ops 1, 1", "DrawNumber の形式番号が 0 から 3 の外です\n命令 0x49 DrawNumber  アドレス 0x0003"},
      {".word 0x0006\n.ops 0, 1048576", "プログラムの外を読もうとしました\n命令 0x06 Switch  アドレス 0x0003"},
  };
  for (const Case& c : cases) {
    Vm vm(std::string("Calc 1, g100\n") + c.program + "\nCalc 2, g100\nEnd\n");
    vm.tick();
    ASSERT_EQ(vm.errors.texts.size(), 1u) << c.program;
    EXPECT_EQ(vm.errors.texts[0], c.message) << c.program;
    EXPECT_TRUE(vm.machine->aborted());
    EXPECT_EQ(vm.reg(100), 1.0f) << c.program;  // nothing after the faulty instruction ran
    Task* t = vm.machine->tasks.oldest();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->state, kStopped);
    vm.tick(2);  // the stopped task stays stopped
    EXPECT_EQ(vm.reg(100), 1.0f);
    EXPECT_EQ(vm.errors.texts.size(), 1u);
  }
}

TEST(ProgramErrors, AnInstructionWhoseOperandsPassTheEndOfTheSlot) {
  // A program that fills its slot, with a Calc in the last word: its operands would be in the
  // next slot.
  std::vector<uint8_t> program(kSlotBytes, 0);
  auto put = [&](size_t word, uint32_t w) {
    for (int i = 0; i < 4; ++i) program[4 * word + i] = static_cast<uint8_t>(w >> (8 * i));
  };
  put(0, 0x04);                      // Jump
  put(1, (kSlotWords - 1) * 16);     // to the last word
  put(kSlotWords - 1, 0x02);         // Calc
  Vm vm;
  vm.files.files["comboot.bin"] = program;
  vm.machine->boot();
  vm.tick();
  ASSERT_EQ(vm.errors.texts.size(), 1u);
  EXPECT_EQ(vm.errors.texts[0], "プログラムの外を読もうとしました\n命令 0x02 Calc  アドレス 0x3FFF");
}

TEST(ProgramErrors, EndlessLoopIsStoppedAtTheInstructionBudget) {
  Vm vm(R"(
      Calc 1, g100
  loop:
      Calc.add 1, g101
      Jump loop
  )");
  vm.machine->setInstructionBudget(1000);
  vm.tick();
  ASSERT_EQ(vm.errors.texts.size(), 1u);
  EXPECT_EQ(vm.errors.texts[0].substr(0, vm.errors.texts[0].find('\n')), "命令が終わりなく実行され続けています");
  EXPECT_EQ(vm.reg(101), 500.0f);
}

TEST(ProgramErrors, AFaultyOperandLeavesNoEffect) {
  Vm vm(R"(
      StartMember.1 @0x19    ; mode 9: record slot A
      Calc 1, g100
      End
  worker:
      Calc 1, g101
      End
  )");
  vm.tick();
  EXPECT_EQ(vm.errors.texts.size(), 1u);
  EXPECT_EQ(vm.live(), 1);  // no task was created
  EXPECT_EQ(vm.machine->tasks.oldest()->named[1], nullptr);
}

}  // namespace
}  // namespace zorv::player
