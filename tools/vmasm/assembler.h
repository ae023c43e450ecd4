// The text assembler for player programs (the language is described in docs/vmasm.md).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zorv::vmasm {

struct Diagnostic {
  int line = 0;
  std::string message;
};

struct Assembly {
  std::vector<uint8_t> bytes;              // the program file
  std::vector<Diagnostic> errors;          // empty when it assembled
  std::map<std::string, uint32_t> labels;  // word address of every label
  bool ok() const { return errors.empty(); }
};

// Assembles UTF-8 source text; string literals become Shift-JIS.
Assembly assemble(std::string_view source);

// "NAME:LINE: message" lines, one per error.
std::string formatErrors(const Assembly& a, std::string_view fileName);

}  // namespace zorv::vmasm
