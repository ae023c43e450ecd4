// Instructions whose effect belongs to the display-object layer: the machine reads their operands,
// converts degrees and percentages, stays in step, and hands the values on.
#include "player/vm/handlers.h"
#include "player/vm/instruction_set.h"
#include "tests/player/vm_harness.h"

namespace zorv::player {
namespace {

using testing::Vm;

// The text of one operand of each letter, and what the layer should receive for it.
std::string operandText(char letter) {
  switch (letter) {
    case 'N': return "1.5";
    case 'D': return "90";
    case '%': return "50";
    case 'I': return "3";
    case 'O': return "g301";  // object numbers may come from variables too
    case 'L': return "5";
    case 'P': return "g300";
    default: return "there";  // A
  }
}

// Builds one program from the instruction table itself, one line per matching opcode, and runs it
// in a single tick. An instruction added to the table with one of these handlers is covered
// without touching the test.
TEST(DisplayInstructions, EveryOneReadsItsOperandsAndHandsThemOn) {
  const auto& table = instructionSet();
  std::string program;
  std::vector<int> handedOn;
  for (int op = 0; op < kOpcodes; ++op) {
    const InstructionInfo& info = table[op];
    // Ignored instructions are assembled too, since they must still step over their operands, but
    // only the display ones are expected in the recorded calls.
    if (info.handler != ops::display && info.handler != ops::ignore) continue;
    std::string line(info.name);
    for (size_t i = 0; i < info.operands.size(); ++i) line += (i ? ", " : " ") + operandText(info.operands[i]);
    program += line + "\n";
    if (info.handler == ops::display) handedOn.push_back(op);
  }
  // The Calc is reached only if the instructions before it consumed exactly their own words; one
  // operand too few or too many would make the machine decode from the wrong place. The label
  // gives the A operands a target.
  program += "Calc 1, g100\nEnd\nthere: End\n";
  Vm vm(program);
  // Set before the tick, so that the O operand, written as g301, arrives as 4.
  vm.reg(301) = 4.0f;
  vm.tick();
  EXPECT_EQ(vm.reg(100), 1.0f);  // every instruction took exactly its operands
  EXPECT_TRUE(vm.errors.texts.empty());
  // The loop below indexes the calls by position, so a wrong count has to end the test here.
  ASSERT_EQ(vm.display.calls.size(), handedOn.size());
  // Assembling the same text again yields the address that the A operands must carry.
  CodePos there = vmasm::assemble(program).labels.at("there");
  for (size_t k = 0; k < handedOn.size(); ++k) {
    const testing::DisplayCall& call = vm.display.calls[k];
    const InstructionInfo& info = table[handedOn[k]];
    EXPECT_EQ(call.opcode, static_cast<uint32_t>(handedOn[k]));
    ASSERT_EQ(call.values.size(), info.operands.size()) << info.name;
    for (size_t i = 0; i < info.operands.size(); ++i) {
      const OperandValue& v = call.values[i];
      switch (info.operands[i]) {
        case 'N': EXPECT_EQ(v.number, 1.5f) << info.name; break;
        // Angles arrive in units of 65536 to a full turn: 90 / 360 * 65536 = 16384.
        case 'D': EXPECT_EQ(v.number, 16384.0f) << info.name; break;
        case '%': EXPECT_EQ(v.number, 0.5f) << info.name; break;
        case 'I': EXPECT_EQ(v.integer, 3) << info.name; break;
        case 'O': EXPECT_EQ(v.integer, 4) << info.name; break;
        case 'L': EXPECT_EQ(v.integer, 5) << info.name; break;
        // A place operand is handed on as the address of the register itself, not as its value.
        case 'P': EXPECT_EQ(v.place, &vm.reg(300)) << info.name; break;
        default: EXPECT_EQ(v.code, there) << info.name; break;
      }
    }
  }
}

TEST(DisplayInstructions, DrawNumberReadsOperandsByForm) {
  Vm vm(R"(
      DrawNumber.plain 7, 3
      DrawNumber.zeros 7, 3
      DrawNumber.signed -45, 10
      DrawNumber.fixed 3.25
      Calc 1, g100
      End
  )");
  vm.tick();
  EXPECT_EQ(vm.reg(100), 1.0f);
  ASSERT_EQ(vm.display.calls.size(), 4u);
  // The form after the dot arrives in extra; signed is 2.
  EXPECT_EQ(vm.display.calls[2].extra, 2u);
  EXPECT_EQ(vm.display.calls[2].values[0].number, -45.0f);
  // The fixed form has a single operand; reading a second would swallow the start of the Calc that
  // follows.
  EXPECT_EQ(vm.display.calls[3].values.size(), 1u);
  EXPECT_EQ(vm.display.calls[3].values[0].number, 3.25f);
}

TEST(DisplayInstructions, DefineFontReadsItsTableAsOperandsAndContinuesAfterTheAddress) {
  std::string cells;
  // One cell for each code from 32 to 127, 96 in all, matching the first entry of the table's
  // range.
  for (int c = 32; c < 128; ++c) cells += ", " + std::to_string(0x10000 + c);
  // The table lies after End, so it is never run as code. Its first entry is g5, which has to be
  // evaluated like an operand and give the 24 stored there.
  Vm vm(R"(
      Calc 24, g5
      DefineFont 17, table
      Calc 1, g100
      End
  table:
      .ops g5, 32, 1.5, 2)" + cells + "\n");
  vm.tick();
  EXPECT_EQ(vm.reg(100), 1.0f);
  EXPECT_EQ(vm.display.hooks[1], "font 17");
  EXPECT_EQ(vm.display.fontNumbers[0], 24.0f);
  EXPECT_EQ(vm.display.fontNumbers[2], 1.5f);
  ASSERT_EQ(vm.display.fontCells.size(), 96u);
  EXPECT_EQ(vm.display.fontCells[0], 0x10000 + 32);
  EXPECT_EQ(vm.display.fontCells[95], 0x10000 + 127);
}

TEST(DisplayInstructions, AFaultyOperandIsNotHandedOn) {
  // The third operand is the faulty one: the two good values before it must not reach the layer as
  // a partial call, and the fault is reported once.
  Vm vm("MoveLinear 1, 2, @0x10004, 4\nEnd\n");
  vm.tick();
  EXPECT_TRUE(vm.display.calls.empty());
  EXPECT_EQ(vm.errors.texts.size(), 1u);
}

}  // namespace
}  // namespace zorv::player
