/*
 * Turns program bytes into assembler text in three walks. The first decodes in a straight line
 * from word 0 and notes where each item starts, the second picks the constant code addresses that
 * hit such a start, and the third prints the text with labels at those places. The label set must
 * be complete before printing, since an operand can point backwards as well as forwards.
 */
#include "tools/vmasm/disassembler.h"

#include <cstdio>
#include <set>
#include <string_view>
#include <vector>

#include "player/vm/instruction_set.h"
#include "tools/vmasm/mnemonics.h"
#include "tools/vmasm/operand_syntax.h"

namespace zorv::vmasm {

namespace {

using player::instructionSet;
using player::Layout;

// An instruction or a single data word. letters[i] describes words[address + 1 + i]; '#' marks the
// count of a Switch, which takes up a word but is not an operand in the text.
struct Decoded {
  uint32_t address = 0;
  uint32_t words = 1;
  int opcode = -1;  // -1: a data word
  std::string letters;
};

bool isConstantInt(uint32_t w) { return (w & 15) == 0; }
// Division rounds toward zero where a shift would round down; encodeOperand is built to match this
// for negative values.
int32_t valueOf(uint32_t w) { return static_cast<int32_t>(w) / 16; }

// How the instruction at `at` is laid out, or a data word when it is not a complete instruction.
Decoded decodeAt(const std::vector<uint32_t>& words, uint32_t at) {
  Decoded d;
  d.address = at;
  uint32_t w = words[at];
  uint32_t opcode = w & 0xFFFF, extra = w >> 16;
  if (opcode >= player::kOpcodes || instructionSet()[opcode].name.empty()) return d;
  const auto& info = instructionSet()[opcode];
  std::string letters(info.operands);
  if (info.layout == Layout::ByForm) {
    letters = std::string(player::numberFormOperands(extra));
    if (letters.empty()) return d;
  }
  if (info.layout == Layout::SwitchList) {
    // Only a constant count written the assembler's way can be shown as a list.
    if (at + 2 >= words.size() || words[at + 2] != encodeOperand(0, valueOf(words[at + 2])) ||
        !isConstantInt(words[at + 2]) || valueOf(words[at + 2]) < 0)
      return d;
    // A count word of 48 is 3 and gives "I#AAA", 6 words with the instruction word, the same size
    // the assembler reckons.
    letters = "I#" + std::string(static_cast<size_t>(valueOf(words[at + 2])), 'A');
  }
  // An instruction cut off by the end of the program stays a data word, so later reads through
  // letters keep within words.
  if (at + 1 + letters.size() > words.size()) return d;
  d.opcode = static_cast<int>(opcode);
  d.letters = letters;
  d.words = 1 + static_cast<uint32_t>(letters.size());
  return d;
}

std::string label(uint32_t address) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "L%04X", address);
  return buf;
}

std::string hexWord(uint32_t w) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08X", w);
  return buf;
}

// The printable Shift-JIS-free text of a NUL-terminated string at a byte offset, for comments.
std::string stringComment(std::span<const uint8_t> program, uint32_t offset) {
  std::string s;
  for (size_t i = offset; i < program.size() && program[i] != 0; ++i) {
    // The length is tested before the character is added, so 41 characters still fit. A longer
    // string, or one with other bytes, gets no comment at all.
    if (program[i] < 0x20 || program[i] >= 0x7F || s.size() > 40) return {};
    s += static_cast<char>(program[i]);
  }
  return "\"" + s + "\"";
}

}  // namespace

std::string disassemble(std::span<const uint8_t> program) {
  std::vector<uint32_t> words(program.size() / 4);
  for (size_t i = 0; i < words.size(); ++i)
    words[i] = program[4 * i] | (program[4 * i + 1] << 8) | (program[4 * i + 2] << 16) |
               (static_cast<uint32_t>(program[4 * i + 3]) << 24);

  std::vector<Decoded> decoded;
  std::set<uint32_t> starts;
  for (uint32_t at = 0; at < words.size();) {
    decoded.push_back(decodeAt(words, at));
    starts.insert(at);
    // At least 1 even for a data word, so the loop moves on.
    at += decoded.back().words;
  }
  // Constant code addresses that land on an instruction start get labels.
  std::set<uint32_t> targets;
  for (const Decoded& d : decoded)
    for (size_t i = 0; i < d.letters.size(); ++i) {
      uint32_t w = words[d.address + 1 + i];
      // The comparison with encodeOperand rejects words with mode bits: 80 is the address 5, while
      // 84 is g5 and known only at run time.
      if (d.letters[i] == 'A' && w == encodeOperand(0, valueOf(w)) && valueOf(w) >= 0 &&
          starts.count(static_cast<uint32_t>(valueOf(w))))
        targets.insert(static_cast<uint32_t>(valueOf(w)));
    }

  std::string out = "; " + std::to_string(words.size()) + " words\n";
  for (const Decoded& d : decoded) {
    if (targets.count(d.address)) out += label(d.address) + ":\n";
    std::string line = "    ";
    std::string comment;
    if (d.opcode < 0) {
      line += ".word " + hexWord(words[d.address]);
    } else {
      line += std::string(instructionSet()[d.opcode].name) + formatExtra(d.opcode, words[d.address] >> 16);
      bool first = true;
      for (size_t i = 0; i < d.letters.size(); ++i) {
        uint32_t w = words[d.address + 1 + i];
        char letter = d.letters[i];
        if (letter == '#') continue;  // Switch count, written back by the assembler
        std::string text;
        if (letter == 'S') {
          // Printed as a plain number, because the assembler takes a number in an S operand as it
          // is, without operand encoding.
          text = std::to_string(w);
          comment = stringComment(program, w);
        } else if (letter == 'A' && targets.count(static_cast<uint32_t>(valueOf(w))) && w == encodeOperand(0, valueOf(w))) {
          text = label(static_cast<uint32_t>(valueOf(w)));
        } else {
          text = formatOperand(w);
        }
        line += (first ? " " : ", ") + text;
        first = false;
      }
    }
    char where[16];
    std::snprintf(where, sizeof where, "%04X", d.address);
    // Lines up the trailing comments at column 48, with at least one space after a longer line.
    line.resize(std::max<size_t>(line.size() + 1, 48), ' ');
    line += "; " + std::string(where);
    if (!comment.empty()) line += " " + comment;
    out += line + "\n";
  }
  if (program.size() % 4 != 0) out += "; " + std::to_string(program.size() % 4) + " trailing bytes not shown\n";
  return out;
}

}  // namespace zorv::vmasm
