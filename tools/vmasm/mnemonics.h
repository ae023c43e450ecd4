// Mnemonics as the assembler writes them: the instruction names of the machine's table, matched
// without regard to case, and a suffix for the extra field: ".N" for any instruction, or a name
// for the sub-operations of Calc, the conditions of If and the forms of DrawNumber.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zorv::vmasm {

// The opcode named (any case), or -1.
int opcodeByName(std::string_view name);
// The extra value of a suffix (the text after the '.'), or nothing.
std::optional<uint32_t> parseExtra(int opcode, std::string_view suffix);
// The suffix to print for an extra value: "" for 0 where 0 has no name, ".name" or ".N".
std::string formatExtra(int opcode, uint32_t extra);

}  // namespace zorv::vmasm
