// How operand words are written in assembler text, in both directions:
//   12, -3, 0x1F        integer constant (mode 0)
//   1.5, 3q8, -0.25q16  fixed-point constant: q24, q16 or q8 fraction bits (modes 1, 2, 3); without
//                       a suffix the most precise mode that holds the value
//   g100                global register (mode 4)
//   l3, root.l3, target.l3, parent.l3   locals (modes 5 to 8)
//   A[7] B[7] C[7] D[7] fields of record slots A to D (modes 9 to 12)
//   R1[7] R2[7] R3[7]   fields of global records 1 to 3 (modes 13 to 15)
//   @0xFFFFFFF3         the operand word itself
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zorv::vmasm {

// The word of mode `mode` with value v (v must fit in 28 bits): the value is the word divided by 16
// toward zero, so a negative value with mode bits set lies one step further from zero.
uint32_t encodeOperand(unsigned mode, int32_t v);

// A parsed operand: its word, or a reason.
struct ParsedOperand {
  uint32_t word = 0;
  std::string error;  // empty when parsed
};

// Parses the text forms above (no labels or names: the caller resolves those first). Nothing when
// the text is not an operand form at all.
std::optional<ParsedOperand> parseOperandForm(std::string_view text);

// Parses an integer: decimal or 0x hex, optionally negative. Nothing when it is not one.
std::optional<int64_t> parseInteger(std::string_view text);

// The text form of an operand word that parses back to the same word; `@0x...` when there is no
// other.
std::string formatOperand(uint32_t word);

}  // namespace zorv::vmasm
