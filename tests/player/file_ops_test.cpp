// Row 3 (program files and CG banks) and the program files on disk.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "player/vm/program_files.h"
#include "tests/player/vm_harness.h"
#include "tests/support/scratch.h"

namespace zorv::player {
namespace {

using testing::Vm;

TEST(Files, RunFileLoadsASlotAndStartsTheNamedTaskAtItsStart) {
  Vm vm;
  vm.addFile("game.bin", R"(
      Calc.add 1, g100
      Calc l0, g101
      Calc parent.l3, g102
      Stop
  )");
  vm.bootWith(R"(
      Calc 9, l3
  again:
      RunFile.2 "game.bin", 4
      Sleep 1
      Jump again
  )");
  vm.tick();
  EXPECT_EQ(vm.reg(100), 1.0f);  // started and run in the same tick
  EXPECT_EQ(vm.reg(102), 9.0f);
  ASSERT_EQ(vm.live(), 2);
  Task* game = vm.machine->tasks.oldest()->named[4];
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->kind, kGroupRoot);
  EXPECT_EQ(game->codeBase, slotStart(2));
  vm.tick(2);  // the stopped task in slot 4 is started again, not made anew
  EXPECT_EQ(vm.live(), 2);
  EXPECT_EQ(vm.reg(100), 3.0f);
  EXPECT_EQ(vm.reg(101), 0.0f);
  EXPECT_EQ(vm.files.reads, (std::vector<std::string>{"comboot.bin", "game.bin", "game.bin", "game.bin"}));
}

TEST(Files, UnreadableFileIsReportedOnceAndStopsTheTask) {
  Vm vm;
  vm.addFile("old.bin", "Calc.add 1, g100\nStop\n");
  vm.bootWith(R"(
      RunFile.1 "old.bin", 2
      Sleep 1
      RunFile.1 "missing.bin", 2
      Calc 1, g101
      Sleep 1000
  )");
  vm.tick();
  const uint32_t oldFirstWord = vm.machine->image.word(slotStart(1));
  ::testing::internal::CaptureStdout();
  vm.tick();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "file open error.\n");
  vm.tick(5);
  EXPECT_EQ(vm.errors.texts, std::vector<std::string>{"シーケンスファイルが読めませんでした"});
  EXPECT_TRUE(vm.machine->aborted());
  EXPECT_EQ(vm.machine->image.word(slotStart(1)), oldFirstWord) << "the slot keeps its program";
  EXPECT_EQ(vm.reg(100), 1.0f) << "the named task is not started again";
  EXPECT_EQ(vm.reg(101), 0.0f) << "the failing task does not go on";
  EXPECT_EQ(vm.machine->tasks.oldest()->state, kStopped);
}

// A boot program that starts itself again from a file that is missing: the root is named slot 0, so
// going on would run the same RunFile at once, box after box.
TEST(Files, ABootProgramRestartingItselfFromAMissingFileGivesOneBox) {
  Vm vm;
  vm.files.files["comboot.bin"] = {0x30, 0, 0, 0, 0x0C, 0, 0, 0, 0, 0, 0, 0,  // RunFile.0 "nope.bin", 0
                                   'n', 'o', 'p', 'e', '.', 'b', 'i', 'n', 0, 0, 0, 0};
  ::testing::internal::CaptureStdout();
  vm.machine->boot();
  vm.tick(10);
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(vm.errors.texts, std::vector<std::string>{"シーケンスファイルが読めませんでした"});
}

// A boot program that starts itself again from its own file, with no Sleep between: every round reads
// the file, so the instruction budget would take minutes to see the endless loop; the file budget
// sees it within the tick, with one box naming RunFile.
TEST(Files, ABootProgramRestartingItselfWithoutASleepIsAnEndlessLoop) {
  Vm vm;
  vm.bootWith("RunFile.0 \"comboot.bin\", 0\n");
  vm.tick();
  ASSERT_EQ(vm.errors.texts.size(), 1u);
  EXPECT_TRUE(vm.errors.texts[0].starts_with("命令が終わりなく実行され続けています\n命令 0x30 RunFile")) << vm.errors.texts[0];
  EXPECT_EQ(vm.files.reads.size(), 1 + kProgramLoadsPerRun + 1) << "the boot's own load, then one round past the budget";
  vm.tick(3);
  EXPECT_EQ(vm.errors.texts.size(), 1u);
}

// Chaining files a few times in one tick is what games do, and no loop.
TEST(Files, AFewFilesChainedInOneTickAreNoEndlessLoop) {
  Vm vm;
  vm.addFile("b.bin", "Calc.add 1, g100\nRunFile.0 \"c.bin\", 0\n");
  vm.addFile("c.bin", "Calc.add 1, g100\nSleep 1\n");
  vm.bootWith("Calc.add 1, g100\nRunFile.0 \"b.bin\", 0\n");
  vm.tick();
  EXPECT_TRUE(vm.errors.texts.empty());
  EXPECT_EQ(vm.reg(100), 3.0f);
}

TEST(Files, RunFileWithoutAFreeTaskIsReportedOnce) {
  Vm vm;
  vm.addFile("game.bin", "Stop\n");
  vm.bootWith(R"(
      Calc 0, g100
  fill:
      Spawn idle
      Calc.add 1, g100
      If.lt g100, 98, fill
  again:
      RunFile.1 "game.bin", 5
      Calc.add 1, g101
      Jump again
  idle:
      Sleep 1000
  )");
  vm.machine->setInstructionBudget(100000);  // without the stop, the loop would box until here
  vm.tick(3);
  EXPECT_EQ(vm.errors.texts, std::vector<std::string>{"タスク不足でシーケンスファイルが実行できませんでした"});
  EXPECT_EQ(vm.reg(101), 0.0f) << "the failing task stops at the report";
  EXPECT_EQ(vm.machine->tasks.oldest()->named[5], nullptr);
}

TEST(Files, MissingBootProgramIsReportedAndTheGameStillBoots) {
  Vm vm;
  ::testing::internal::CaptureStdout();
  vm.machine->boot();
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(vm.errors.texts, std::vector<std::string>{"シーケンスファイルが読めませんでした"});
  EXPECT_FALSE(vm.machine->aborted());  // the boot clears it again
  vm.tick();  // slot 0 holds nothing: the boot task ends at its first word
  EXPECT_EQ(vm.live(), 0);
}

TEST(Files, ALoadReplacesTheWholeSlotAndAnEmptyFileNothing) {
  Vm vm;
  ProgramImage& image = vm.machine->image;
  std::vector<uint8_t> longer(64, 0xAB), shorter = {1, 0, 0, 0, 2, 0};
  image.load(1, longer);
  image.load(1, shorter);
  EXPECT_EQ(image.word(slotStart(1)), 1u);
  EXPECT_EQ(image.word(slotStart(1) + 1), 2u);  // a partial last word is padded with zeros
  EXPECT_EQ(image.word(slotStart(1) + 2), 0u);  // nothing of the longer program is left
  image.load(1, {});
  EXPECT_EQ(image.word(slotStart(1)), 1u);
  std::vector<uint8_t> tooLong(kSlotBytes + 8, 0x11);
  image.load(3, tooLong);
  EXPECT_EQ(image.word(slotStart(3) + kSlotWords - 1), 0x11111111u);
}

TEST(Files, CgInstructions) {
  Vm vm(R"(
      LoadCG 5
      LoadCG g100
      UnloadCG
      UnloadCG2 77
      Calc 1, g101
      End
  )");
  vm.reg(100) = 6.9f;
  vm.display.hooks.clear();
  vm.tick();
  EXPECT_EQ(vm.display.hooks, (std::vector<std::string>{"load 5", "load 6", "unload", "unload", "release", "fades"}));
  EXPECT_EQ(vm.reg(101), 1.0f);
  EXPECT_TRUE(vm.errors.texts.empty());

  Vm full("LoadCG 3\nCalc 1, g101\nEnd\n");
  full.display.loadResult = -2;
  full.tick();
  full.tick(3);
  EXPECT_EQ(full.errors.texts, std::vector<std::string>{"ＣＧメモリが不足しました"});
  EXPECT_EQ(full.reg(101), 0.0f) << "the task stops at the report";
  Vm unreadable("LoadCG 3\nEnd\n");
  unreadable.display.loadResult = -1;  // reported by the CG store itself
  unreadable.tick();
  EXPECT_TRUE(unreadable.errors.texts.empty());
}

class DiskFiles : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories("Data"); }
  static void write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
  long read(std::string_view name, std::string& out) {
    uint8_t buf[16];
    long n = DiskProgramFiles().read(name, buf);
    out.assign(reinterpret_cast<char*>(buf), n > 0 ? static_cast<size_t>(n) : 0);
    return n;
  }
  zorv::testing::TempFolder dir_{"player-files"};
  zorv::testing::ScopedCurrentFolder current_{dir_.path()};
};

TEST_F(DiskFiles, NamesWrittenForACaseBlindSystemAreFound) {
  write("Data/Game.BIN", "abcd");
  write("\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0.bin", "sjis");  // "ゲーム.bin" on disk in UTF-8
  write("big.bin", std::string(40, 'x'));
  std::string got;
  EXPECT_EQ(read("Data/Game.BIN", got), 4);
  EXPECT_EQ(read("data\\game.bin", got), 4);
  EXPECT_EQ(got, "abcd");
  EXPECT_EQ(read("\x83\x51\x81\x5B\x83\x80.bin", got), 4);  // the name in Shift-JIS
  EXPECT_EQ(got, "sjis");
  EXPECT_EQ(read("big.bin", got), 16);  // at most the buffer
  EXPECT_EQ(read("nothing.bin", got), -1);
  EXPECT_EQ(read("Data", got), -1);  // a folder is no program
  EXPECT_EQ(read("", got), -1);
}

}  // namespace
}  // namespace zorv::player
