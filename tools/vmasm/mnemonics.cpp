/*
 * Translates instruction names and suffixes to numbers and back by searching two tables, the
 * machine's instruction set and the suffix names here. parseExtra and formatExtra share the second
 * table, so a suffix that is printed reads back as the same value.
 */
#include "tools/vmasm/mnemonics.h"

#include <strings.h>

#include "player/vm/instruction_set.h"
#include "tools/vmasm/operand_syntax.h"

namespace zorv::vmasm {

namespace {

struct ExtraName {
  uint8_t opcode;
  std::string_view name;
  uint16_t value;
};

constexpr ExtraName kExtraNames[] = {
    {0x02, "set", 0},   {0x02, "add", 1},   {0x02, "sub", 2},    {0x02, "and", 3},    {0x02, "or", 4},
    {0x02, "xor", 5},   {0x02, "mul", 6},   {0x02, "div", 7},    {0x02, "sqrt", 8},   {0x02, "random", 9},
    {0x05, "eq", 1},    {0x05, "ne", 2},    {0x05, "gt", 3},     {0x05, "ge", 4},     {0x05, "lt", 5},
    {0x05, "le", 6},    {0x05, "none", 7},  {0x05, "any", 8},
    {0x49, "plain", 0}, {0x49, "zeros", 1}, {0x49, "signed", 2}, {0x49, "fixed", 3},
};

// Sizes are compared first because a string_view has no closing NUL and strncasecmp needs a bound
// valid for both.
bool sameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

int opcodeByName(std::string_view name) {
  const auto& table = player::instructionSet();
  for (int op = 0; op < player::kOpcodes; ++op)
    if (!table[op].name.empty() && sameText(table[op].name, name)) return op;
  return -1;
}

// Names count only for their own opcode: "add" is 1 for 0x02 and nothing for 0x05. Numbers may be
// decimal or 0x hex.
std::optional<uint32_t> parseExtra(int opcode, std::string_view suffix) {
  for (const ExtraName& e : kExtraNames)
    if (e.opcode == opcode && sameText(e.name, suffix)) return e.value;
  auto v = parseInteger(suffix);
  if (!v || *v < 0 || *v > 0xFFFF) return std::nullopt;
  return static_cast<uint32_t>(*v);
}

std::string formatExtra(int opcode, uint32_t extra) {
  for (const ExtraName& e : kExtraNames)
    if (e.opcode == opcode && e.value == extra) return "." + std::string(e.name);
  if (extra == 0) return "";
  return "." + std::to_string(extra);
}

}  // namespace zorv::vmasm
