// Operand values read for an instruction whose effect lies outside the machine (display_port.h).
#pragma once

#include <array>
#include <cstdint>

#include "player/vm/program_image.h"

namespace zorv::player {

// One value, of the kind its letter in the instruction's operand list names:
// N (number) and its converted forms D (degrees to angle units) and % (divided by 100) -> number;
// I, O (object number, get or create) and L (object number, look up) -> integer;
// P -> place; A -> code position.
union OperandValue {
  float number;
  int32_t integer;
  float* place;
  CodePos code;
};

struct OperandList {
  static constexpr int kMax = 10;
  int count = 0;
  std::array<OperandValue, kMax> v{};
};

}  // namespace zorv::player
