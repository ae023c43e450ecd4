// The 256-entry instruction table: for every opcode its name (the assembler's mnemonic), its
// operands in the order the handler reads them, and the handler. Empty entries have no name.
//
// Operand letters: N number, I integer, P place, A code address, S string (a raw byte offset),
// D number of degrees (passed on in angle units, 65536 per turn), % number divided by 100,
// O display-object number (get or create), L display-object number (look up only).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace zorv::player {

class Machine;
struct Task;

using Handler = void (*)(Machine&, Task&);

// How many operand words follow the instruction word.
enum class Layout : uint8_t {
  Fixed,       // exactly the listed operands
  SwitchList,  // the listed operands (index, count), then `count` code addresses
  ByForm,      // DrawNumber: "NN" for forms (extra) 0 to 2, "N" for form 3
};

struct InstructionInfo {
  std::string_view name;
  std::string_view operands;
  Handler handler = nullptr;
  Layout layout = Layout::Fixed;
};

constexpr int kOpcodes = 256;
// The opcodes the dispatch loop runs without a call through the table.
constexpr uint32_t kOpCalc = 0x02, kOpJump = 0x04, kOpIf = 0x05;
const std::array<InstructionInfo, kOpcodes>& instructionSet();

// The operand letters DrawNumber reads for a form; empty for a form that does not exist.
std::string_view numberFormOperands(uint32_t form);

}  // namespace zorv::player
