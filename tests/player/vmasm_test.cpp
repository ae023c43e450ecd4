// The assembler and disassembler: the bytes they make, the operand forms, the errors naming the
// line, and disassembly that assembles back to the same bytes.
#include <gtest/gtest.h>

#include <random>

#include "player/vm/instruction_set.h"
#include "tools/vmasm/assembler.h"
#include "tools/vmasm/disassembler.h"
#include "tools/vmasm/operand_syntax.h"

namespace zorv::vmasm {
namespace {

// Compares what `assemble` makes of short sources with words and messages written out by hand,
// then sends disassembled text through `assemble` again and expects the same bytes. The expected
// programs are lists of 32-bit words, which are split here low byte first, so 0x644 becomes 44 06
// 00 00. A failed assembly is printed through `formatErrors`, so a broken test shows the messages.
// The last test repeats the round trip on random words, which covers combinations that the
// hand-written cases do not.
std::vector<uint8_t> bytesOf(std::initializer_list<uint32_t> words) {
  std::vector<uint8_t> out;
  for (uint32_t w : words)
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(w >> (8 * i)));
  return out;
}

TEST(Vmasm, ProgramBytesAreSpelledOut) {
  auto a = assemble(R"(
  start: Calc.add 1, g100      ; words 0-2
         RunFile.2 "a.bin", 3  ; 3-5; the name goes to the pool after the code
         Jump start            ; 6-7
  msg:   .string "ab"          ; 8
         .word -1, msg         ; 9-10
         Switch l1, start, msg ; 11-15: the count is written by the assembler
  )");
  ASSERT_TRUE(a.ok()) << formatErrors(a, "t");
  // The low half of the first word is the opcode and the high half the suffix, so 0x00010002 is
  // opcode 2 with suffix 1. Operands carry their mode in the low four bits: the integer 1 is 1 <<
  // 4 = 0x10, and g100 is 100 * 16 + 4 = 0x644. The file name is the exception, a plain byte
  // offset: 16 words of code put the pool at byte 64.
  auto expected = bytesOf({0x00010002, 0x10, 0x644,  // Calc.add 1, g100
                           0x00020030, 64, 0x30,     // RunFile.2 <byte 64>, 3
                           0x00000004, 0x00,         // Jump 0
                           0x00006261,               // "ab" NUL, padded
                           0xFFFFFFFF, 8,            // raw words
                           0x00000006, 0x15, 0x20, 0x00, 0x80});
  for (char c : std::string("a.bin")) expected.push_back(static_cast<uint8_t>(c));
  expected.insert(expected.end(), {0, 0, 0});  // NUL, then padding to a whole word
  EXPECT_EQ(a.bytes, expected);
  // Labels are counted in words, not bytes. As an operand `msg` is shifted to 0x80, while `.word
  // msg` stores the plain 8.
  EXPECT_EQ(a.labels.at("msg"), 8u);
}

// The low four bits choose the mode and the upper 28 hold a signed value. For 1.5 with 24 fraction
// bits that is 0x1800000, shifted and tagged to 0x18000001. With 24 fraction bits the 28-bit value
// reaches only just below 8, so 100.5 falls back to 16 bits: 0x648000 becomes 0x06480002.
TEST(Vmasm, OperandFormsBothWays) {
  struct Case {
    const char* text;
    uint32_t word;
    const char* printed;  // how the disassembler writes the word
  } cases[] = {
      {"12", 0xC0, "12"},
      {"-3", 0xFFFFFFD0, "-3"},
      {"0x1F", 0x1F0, "31"},
      {"1.5", 0x18000001, "1.5q24"},
      {"1.5q8", 0x1803, "1.5q8"},
      {"-0.25q16", 0xFFFBFFF2, "-0.25q16"},
      {"100.5", 0x06480002, "100.5q16"},  // too large for 24 fraction bits
      {"3q8", 0x3003, "3.0q8"},
      {"g4095", 0xFFF4, "g4095"},
      {"l15", 0xF5, "l15"},
      {"root.l3", 0x36, "root.l3"},
      {"target.l0", 0x07, "target.l0"},
      {"parent.l15", 0xF8, "parent.l15"},
      {"A[7]", 0x79, "A[7]"},
      {"D[1]", 0x1C, "D[1]"},
      {"R1[71]", 0x47D, "R1[71]"},
      {"R3[0]", 0x0F, "R3[0]"},
      {"@0xFFFFFFF3", 0xFFFFFFF3, "@0xFFFFFFF3"},  // mode 3 of 0 written the negative way
      {"@0x105", 0x105, "@0x00000105"},            // local 16: only as a raw word
  };
  for (const Case& c : cases) {
    auto parsed = parseOperandForm(c.text);
    ASSERT_TRUE(parsed) << c.text;
    EXPECT_EQ(parsed->error, "") << c.text;
    EXPECT_EQ(parsed->word, c.word) << c.text;
    // Printing starts from the word alone, so the source spelling is lost: 0x1F comes back as 31,
    // and 1.5 gains the q24 that the assembler chose for it.
    EXPECT_EQ(formatOperand(c.word), c.printed) << c.text;
  }
}

TEST(Vmasm, ErrorsNameTheLine) {
  struct Case {
    std::string source;
    int line;
    std::string message;
  } cases[] = {
      {"Calc 1\n", 1, "Calc takes 2 operands, not 1"},
      {"\n\nFoo 1\n", 3, "unknown instruction 'Foo'"},
      {"Jump nowhere\n", 1, "undefined name 'nowhere'"},
      {"Calc l16, g1\n", 1, "local index must be 0 to 15: l16"},
      {"Calc 1, g4096\n", 1, "register index must be 0 to 4095: g4096"},
      {"Calc 134217728, g1\n", 1, "integer out of range (-134217728 to 134217727): 134217728"},
      {"a: End\na: End\n", 2, "'a' is defined twice"},
      {"If.xx 1, 1, 0\n", 1, "bad suffix 'xx' (a number 0 to 65535 or a name)"},
      {"DrawNumber.4 1, 1\n", 1, "DrawNumber has forms 0 to 3 only"},
      {"Calc \"x\", g1\n", 1, "a string literal can only be the file name of RunFile; use .string and a label elsewhere"},
      {"End\n.string \"abc\n", 2, "string literal is not closed"},
      {".bogus 1\n", 1, "unknown directive '.bogus'"},
      {"Calc 1.5q12, g1\n", 1, "fixed-point suffix must be q24, q16 or q8: 1.5q12"},
      {"g1: End\n", 1, "'g1' is written like an operand and cannot be a label"},
      {"Calc 1,, g1\n", 1, "empty operand"},
      {"Calc A[x], g1\n", 1, "field number must be a number: A[x]"},
      {".word 4294967296\n", 1, "expected a 32-bit number or a label: '4294967296'"},
  };
  for (const Case& c : cases) {
    auto a = assemble(c.source);
    // Exactly one error is expected for each source, so a mistake must not set off follow-up
    // messages. With an error present no bytes are handed out, not even for the lines that were
    // fine.
    ASSERT_EQ(a.errors.size(), 1u) << c.source << formatErrors(a, "t");
    EXPECT_EQ(a.errors[0].line, c.line) << c.source;
    EXPECT_EQ(a.errors[0].message, c.message) << c.source;
    EXPECT_TRUE(a.bytes.empty());
  }
  auto a = assemble("End\nCalc 1\n");
  EXPECT_EQ(formatErrors(a, "game.vms"), "game.vms:2: Calc takes 2 operands, not 1\n");
  std::string tooBig = ".word 0";
  // One value plus 16384 more make 16385 words, or 65540 bytes: a single word over the limit of
  // 65536.
  for (int i = 0; i < 16384; ++i) tooBig += ", 0";
  EXPECT_EQ(assemble(tooBig).errors.at(0).message, "the program is 65540 bytes; a program slot holds 65536");
}

TEST(Vmasm, StringsAreShiftJisAndShared) {
  auto a = assemble(R"(
      RunFile.1 "ゲーム.bin", 1
      RunFile.2 "ゲーム.bin", 2     ; the same text: one copy
  s:  .string "\x81\x40a\"\\"
  )");
  ASSERT_TRUE(a.ok()) << formatErrors(a, "t");
  // Two three-word instructions and the two-word string make 8 words. The name is 10 bytes in
  // Shift-JIS, and its NUL and padding bring it to 12. A second copy of the name would add 12
  // more.
  ASSERT_EQ(a.bytes.size(), 4u * 8 + 12);
  EXPECT_EQ(a.bytes[4], 32);  // both names at byte 32, after the 8 words of code
  // Byte 16 is the low byte of word 4, the name operand of the second RunFile; word 3 holds its
  // opcode.
  EXPECT_EQ(a.bytes[16], 32);
  std::string pool(a.bytes.begin() + 32, a.bytes.begin() + 40);
  EXPECT_EQ(pool, std::string("\x83\x51\x81\x5B\x83\x80.b", 8));
  std::string s(a.bytes.begin() + 24, a.bytes.begin() + 29);
  // The literal is split after \x40 because a hex escape takes all hex digits that follow, and the
  // `a` would become part of it.
  EXPECT_EQ(s, std::string("\x81\x40" "a\"\\", 5));
}

TEST(Vmasm, NamesAndCase) {
  auto a = assemble(R"(
      .equ score, g200
      .equ start, 5
      calc.ADD start, score     ; mnemonics and suffix names in any case
      LoadTable table, 0, score
      End
  table: .ops start
  )");
  ASSERT_TRUE(a.ok()) << formatErrors(a, "t");
  // `score` stands for g200, 200 * 16 + 4 = 0xC84. `table` is word 8 (three words, four words,
  // then End), so it is 0x80 as an operand. `.ops` encodes its values as operands, which turns
  // `start` into 0x50 where `.word` would store 5.
  EXPECT_EQ(a.bytes, bytesOf({0x00010002, 0x50, 0xC84, 0x00000003, 0x80, 0x00, 0xC84, 0x00, 0x50}));
}

TEST(Vmasm, NamesStandingForNamesAreFollowedToTheEndAndCyclesReported) {
  // Twelve names deep, each defined before and after its use; the last one a label.
  std::string source = "Calc n0, g1\nLoadTable n0, 0, g2\n.word n0\nEnd\n";
  for (int i = 0; i < 12; ++i) source += ".equ n" + std::to_string(i) + ", n" + std::to_string(i + 1) + "\n";
  source += ".equ n12, there\nthere: .ops 7\n";
  auto a = assemble(source);
  ASSERT_TRUE(a.ok()) << formatErrors(a, "t");
  // "there" is word 9: an operand 9 << 4, a raw word 9.
  EXPECT_EQ(a.bytes, bytesOf({0x02, 0x90, 0x14, 0x03, 0x90, 0x00, 0x24, 9, 0x00, 0x70}));
  auto cycle = assemble(".equ a, b\n.equ b, c\n.equ c, a\nCalc a, g1\nEnd\n");
  ASSERT_FALSE(cycle.ok());
  EXPECT_EQ(formatErrors(cycle, "t"), "t:4: 'a' is defined through itself\n");
}

TEST(Vmasm, DisassemblyShowsLabelsAndAssemblesBack) {
  auto a = assemble(R"(
  top: Calc.random 10, l0
       If.lt l0, 5, top
       Switch l0, top, tail
  tail: RunFile.1 "next.bin", 2
       DrawNumber.fixed 2.5
       MoveOscillate 1, 10, 10, 50, 0, 90, 3, 3
       End
  )");
  ASSERT_TRUE(a.ok());
  std::string text = disassemble(a.bytes);
  // Label names are the word index in hex. The first three instructions take 3, 4 and 5 words, so
  // `tail` is word 12 and prints as L000C.
  EXPECT_NE(text.find("L0000:\n    Calc.random 10, l0"), std::string::npos) << text;
  EXPECT_NE(text.find("If.lt l0, 5, L0000"), std::string::npos) << text;
  EXPECT_NE(text.find("Switch l0, L0000, L000C"), std::string::npos) << text;
  EXPECT_NE(text.find("\"next.bin\""), std::string::npos) << text;
  auto back = assemble(text);
  ASSERT_TRUE(back.ok()) << formatErrors(back, "disassembly") << text;
  EXPECT_EQ(back.bytes, a.bytes);
}

// Any file at all, decoded and assembled again, gives its own bytes back: instructions where the
// words form one, .word elsewhere.
TEST(Vmasm, ArbitraryProgramsSurviveDisassembly) {
  // The fixed seed gives the same programs on each run, so a failing round number can be
  // reproduced.
  std::mt19937 rng(7);
  const auto& table = player::instructionSet();
  std::vector<int> used;
  for (int op = 0; op < player::kOpcodes; ++op)
    if (!table[op].name.empty()) used.push_back(op);
  for (int round = 0; round < 20; ++round) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 2000; ++i) {
      uint32_t w = rng();
      switch (rng() % 4) {
        // Suffixes run from 0 to 9 whether or not the instruction has that form, so some of these
        // words cannot be decoded as instructions and must survive as `.word`.
        case 0: w = static_cast<uint32_t>(used[rng() % used.size()]) | ((rng() % 10) << 16); break;  // an opcode
        // Values 0 to 299 under all sixteen mode numbers, which includes indexes too large for
        // their mode, such as a local above 15.
        case 1: w = (rng() % 300) * 16 + (rng() % 16); break;  // a small operand of any mode
        case 2: w &= 0xFFFFFFF0u; break;                       // a constant integer
        default: break;                                        // anything
      }
      for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<uint8_t>(w >> (8 * k)));
    }
    std::string text = disassemble(bytes);
    auto back = assemble(text);
    ASSERT_TRUE(back.ok()) << formatErrors(back, "disassembly");
    // Comparing bytes rather than text catches a word that was printed in a form which assembles
    // to another encoding of the same value.
    ASSERT_EQ(back.bytes, bytes) << "round " << round;
  }
}

}  // namespace
}  // namespace zorv::vmasm
