// Operand words: constants and their edge values, every variable mode, the field map and its
// aliases, and the operands that are program errors.
#include <cmath>

#include "tests/player/vm_harness.h"
#include "tools/vmasm/operand_syntax.h"

namespace zorv::player {
namespace {

using testing::Vm;
using vmasm::encodeOperand;

// Puts words at the start of slot 0 and gives a task that reads them.
struct ReaderBench {
  Vm vm;
  Task* root;
  Task* self;
  Task* other;
  ReaderBench() {
    root = vm.machine->tasks.create(nullptr);
    self = vm.machine->tasks.create(root);  // member: parent and root are `root`
    other = vm.machine->tasks.create(nullptr);
    // The target is outside the member's own group, so reading through it cannot be confused with
    // reading its root.
    self->target = other;
  }
  // Stores each word with its lowest byte first and rewinds the task, so that one bench can serve
  // several rounds of reads.
  void words(std::initializer_list<uint32_t> ws) {
    std::vector<uint8_t> bytes;
    for (uint32_t w : ws)
      for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(w >> (8 * i)));
    vm.machine->image.load(0, bytes);
    self->codeBase = 0;
    self->pc = 0;
  }
};

TEST(Operands, ConstantsReadAsNumberAndInteger) {
  struct Case {
    // The low four bits are the mode and the value is the whole signed word divided by 16, rounded
    // towards zero: 0xFFFFFFF0 is -16 / 16 = -1, but 0xFFFFFFF3 is -13 / 16 = 0. Modes 1, 2 and 3
    // then scale by 2^-24, 2^-16 and 2^-8, so 383 in mode 3 is 383 / 256.
    uint32_t word;
    float number;
    int32_t integer;
  } cases[] = {
      {0x00000010u, 1.0f, 1},
      {0x00000011u, std::ldexp(1.0f, -24), 0},  // mode 1, value 1
      {0xFFFFFFF0u, -1.0f, -1},
      {0xFFFFFFF3u, 0.0f, 0},  // mode 3 of a value truncated to 0
      {0xFFFFFFF1u, 0.0f, 0},  // -15 in mode 1 is 0, not -1
      {encodeOperand(3, 383), 1.49609375f, 1},
      {encodeOperand(3, -383), -1.49609375f, -1},
      {encodeOperand(2, 3 * 65536 + 32768), 3.5f, 3},
      {encodeOperand(1, -(1 << 23)), -0.5f, 0},
      {encodeOperand(0, (1 << 27) - 1), 134217728.0f, (1 << 27) - 1},  // integers are exact as int
      {encodeOperand(0, -(1 << 27)), -134217728.0f, -(1 << 27)},
  };
  for (const Case& c : cases) {
    ReaderBench b;
    // Three copies, because each of the three readers below consumes one word; the check of pc
    // relies on this.
    b.words({c.word, c.word, c.word});
    Machine& m = *b.vm.machine;
    EXPECT_EQ(readNumber(m, *b.self), c.number) << std::hex << c.word;
    EXPECT_EQ(readInt(m, *b.self), c.integer) << std::hex << c.word;
    // A constant has no storage, so a store to it is directed to the scratch word.
    EXPECT_EQ(readPlace(m, *b.self), &m.scratch) << std::hex << c.word;
    EXPECT_EQ(decodeConstant(c.word), c.number);
    EXPECT_FALSE(m.faulted());
    EXPECT_EQ(b.self->pc, 3u);
  }
  // Modes that name variables are not constants and decode to 0.
  EXPECT_EQ(decodeConstant(encodeOperand(4, 1)), 0.0f);
  EXPECT_EQ(decodeConstant(encodeOperand(13, 1)), 0.0f);
}

TEST(Operands, VariableModesNameTheirStorage) {
  ReaderBench b;
  Machine& m = *b.vm.machine;
  struct Case {
    // Mode 4 reads registers, 5 the task's own locals, 6 the root's, 7 the target's and 8 the
    // parent's. Parent and root are the same task here, so 6 and 8 reach the same locals.
    unsigned mode;
    int32_t v;
    float* storage;
  } cases[] = {
      {4, 5, &m.regs[5]},
      {4, 4095, &m.regs[4095]},
      {5, 2, &b.self->locals[2]},
      {6, 15, &b.root->locals[15]},
      {7, 2, &b.other->locals[2]},
      {8, 0, &b.root->locals[0]},
      {10, 8, &m.nullRecord.words[44]},
      {12, 1, &m.nullRecord.words[37]},  // slots B to E share the null record
      {13, 71, &m.records[0].words[44]},
      {14, 20, &m.records[1].words[66]},
      {15, 256, &m.records[2].words[36]},  // field numbers are taken modulo 256
  };
  for (const Case& c : cases) {
    *c.storage = -2.7f;
    uint32_t w = encodeOperand(c.mode, c.v);
    b.words({w, w, w});
    EXPECT_EQ(readNumber(m, *b.self), -2.7f) << "mode " << c.mode;
    // The integer read cuts towards zero: -2.7 gives -2, not -3.
    EXPECT_EQ(readInt(m, *b.self), -2) << "mode " << c.mode;
    EXPECT_EQ(readPlace(m, *b.self), c.storage) << "mode " << c.mode;
    EXPECT_FALSE(m.faulted());
    *c.storage = 0.0f;
  }
}

TEST(Operands, MissingParentOrTargetReadZeroAndStoreToScratch) {
  ReaderBench b;
  Machine& m = *b.vm.machine;
  b.self->parent = nullptr;
  // A missing target is the null task, whereas a missing parent is a null pointer; both have to
  // behave alike.
  b.self->target = m.tasks.nullTask();
  // A value other than 0 shows that the reads below do not simply return the scratch word.
  m.scratch = 9.0f;
  for (unsigned mode : {7u, 8u}) {
    uint32_t w = encodeOperand(mode, 3);
    b.words({w, w, w});
    EXPECT_EQ(readNumber(m, *b.self), 0.0f);
    EXPECT_EQ(readInt(m, *b.self), 0);
    EXPECT_EQ(readPlace(m, *b.self), &m.scratch);
  }
  EXPECT_EQ(m.tasks.nullTask()->locals[3], 0.0f);
}

TEST(Operands, OutOfRangeOperandsFaultInsteadOfReadingElsewhere) {
  // Each index lies just outside or well beyond its range: registers run from 0 to 4095 and locals
  // from 0 to 15.
  uint32_t bad[] = {
      encodeOperand(4, 4096), encodeOperand(4, -1), encodeOperand(5, 16), encodeOperand(6, -1),
      encodeOperand(7, 16),   encodeOperand(8, 99), encodeOperand(9, 0),  // record slot A is empty
  };
  for (uint32_t w : bad) {
    // A new machine for every word, so that the fault of one cannot pass for that of the next.
    ReaderBench b;
    Machine& m = *b.vm.machine;
    b.words({w});
    EXPECT_EQ(readNumber(m, *b.self), 0.0f);
    EXPECT_TRUE(m.faulted()) << std::hex << w;
  }
  // A read past the end of the task's slot faults without reading the next slot.
  ReaderBench b;
  Machine& m = *b.vm.machine;
  // The first word after the slot, as its words count from 0.
  b.self->pc = kSlotWords;
  EXPECT_EQ(readRaw(m, *b.self), 0u);
  EXPECT_TRUE(m.faulted());
}

TEST(Operands, FieldNumbersMapToRecordWords) {
  struct Case {
    uint32_t field;
    // Fields 11 to 19 go round words 57 to 59 in threes, fields from 20 to 70 are the number plus
    // 46, and 71 is another name for field 8. Numbers from 98 to 255 fall back to the first word,
    // 36.
    int word;
  } cases[] = {
      {0, 36},   {1, 37},   {10, 46},  {11, 57},  {12, 58},  {13, 59},  {14, 57},  {16, 59},
      {19, 59},  {20, 66},  {70, 116}, {71, 44},  {72, 57},  {73, 60},  {91, 114}, {92, 47},
      {93, 117}, {94, 127}, {97, 157}, {98, 36},  {255, 36}, {256, 36}, {256 + 71, 44},
  };
  for (const Case& c : cases) EXPECT_EQ(fieldWord(c.field), c.word) << "field " << c.field;
}

TEST(Operands, FieldAliasesShareOneWordInPrograms) {
  Vm vm(R"(
      Calc 3, R1[8]
      Calc R1[71], g1        ; 71 names the same word as 8
      Calc 5, R2[20]
      Calc R2[75], g2        ; and 75 the same as 20
      Calc 7, B[1]
      Calc D[1], g3          ; B to D reach one shared record
      Calc 1, R3[256]
      Calc R3[0], g4
      Calc 6, 12             ; a store to a constant goes nowhere readable
      Calc 12, g5
      End
  )");
  vm.tick();
  EXPECT_EQ(vm.reg(1), 3.0f);
  EXPECT_EQ(vm.reg(2), 5.0f);
  EXPECT_EQ(vm.reg(3), 7.0f);
  EXPECT_EQ(vm.reg(4), 1.0f);
  // The constant 12 still reads as 12 after the store of 6 to it.
  EXPECT_EQ(vm.reg(5), 12.0f);
  EXPECT_TRUE(vm.errors.texts.empty());
}

TEST(Operands, TruncationOfOutOfRangeFloatsIsDefined) {
  EXPECT_EQ(truncToInt(-2.7f), -2);
  EXPECT_EQ(truncToInt(2.99f), 2);
  // Both directions and NaN give the same result, since a plain C++ cast of a value that int32_t
  // cannot hold is undefined.
  EXPECT_EQ(truncToInt(3e9f), INT32_MIN);
  EXPECT_EQ(truncToInt(-3e9f), INT32_MIN);
  EXPECT_EQ(truncToInt(std::nanf("")), INT32_MIN);
  EXPECT_EQ(truncToInt(INFINITY), INT32_MIN);
}

}  // namespace
}  // namespace zorv::player
