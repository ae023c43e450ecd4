// The disassembler: a program file back to assembler text, for debugging program files. It decodes
// from word 0 to the end; words that do not start a complete instruction are written as .word, and
// constant code addresses that land on an instruction get a label, so the text assembles back to
// the same bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace zorv::vmasm {

std::string disassemble(std::span<const uint8_t> program);

}  // namespace zorv::vmasm
