// Instructions whose effect lies in the display-object layer, and those without effect: the
// machine reads their operands (so that programs stay in step and operand errors are caught) and
// hands the values on.
#include "player/vm/handlers.h"
#include "player/vm/instruction_set.h"

namespace zorv::player::ops {

namespace {

void readOperands(Machine& m, Task& t, std::string_view letters, OperandList& out) {
  out.count = static_cast<int>(letters.size());
  for (size_t i = 0; i < letters.size(); ++i) {
    OperandValue& v = out.v[i];
    switch (letters[i]) {
      case 'N': v.number = readNumber(m, t); break;
      case 'D': v.number = readNumber(m, t) * 65536.0f / 360.0f; break;
      case '%': v.number = readNumber(m, t) / 100.0f; break;
      case 'P': v.place = readPlace(m, t); break;
      case 'A': v.code = readCodeAddress(m, t); break;
      default: v.integer = readInt(m, t); break;  // I, O, L
    }
  }
}

void readAndHandOn(Machine& m, Task& t, std::string_view letters) {
  OperandList ops;
  readOperands(m, t, letters, ops);
  if (!m.faulted()) m.display.instruction(t, ops);
}

}  // namespace

void display(Machine& m, Task& t) { readAndHandOn(m, t, instructionSet()[t.opcode].operands); }

void drawNumber(Machine& m, Task& t) {
  std::string_view letters = numberFormOperands(t.extra);
  if (letters.empty()) return m.fault(Fault::NumberForm);
  readAndHandOn(m, t, letters);
}

void defineFont(Machine& m, Task& t) {
  int32_t font = readInt(m, t);
  CodePos table = readCodeAddress(m, t);
  if (m.faulted()) return;
  constexpr uint32_t kTableWords = 4 + 96;
  if (!ProgramImage::inSlot(t.codeBase, table) || table - t.codeBase + kTableWords > kSlotWords)
    return m.fault(Fault::TableOutside);
  // The table is read as operands, so its numbers may come from variables too.
  CodePos after = t.pc;
  t.pc = table;
  float width = readNumber(m, t);
  float height = readNumber(m, t);
  float scaleX = readNumber(m, t);
  float scaleY = readNumber(m, t);
  int32_t cells[96];
  for (int32_t& c : cells) c = readInt(m, t);
  t.pc = after;
  if (!m.faulted()) m.display.defineFont(font, width, height, scaleX, scaleY, cells);
}

void ignore(Machine& m, Task& t) {
  OperandList ops;
  readOperands(m, t, instructionSet()[t.opcode].operands, ops);
}

}  // namespace zorv::player::ops
