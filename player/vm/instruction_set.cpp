/*
 * Maps each opcode to its name, operand letters and handler. A sparse list of rows is spread at
 * compile time into a 256-entry array, which the machine indexes with the low half of an
 * instruction word. Its dispatch loop takes the handler from an entry and its fault report takes
 * the name; Calc, Jump and If bypass the table there, yet keep rows so that their names and
 * operands can still be looked up. The letters only describe an instruction: the handler does the
 * reading, so the two must agree in order and count, or programs fall out of step.
 */
#include "player/vm/instruction_set.h"

#include <initializer_list>

#include "player/vm/handlers.h"

namespace zorv::player {

namespace {

// One listed instruction, with its opcode beside its entry, so that the list can leave gaps and
// follow the grouping of the opcodes. The high hex digit is the row and the low one the place in
// it: 0x35 is entry 5 of row 3.
struct Row {
  // Eight bits keep the index within the table's 256 entries; a larger constant in a row does not
  // compile.
  uint8_t opcode;
  // Rows that give no layout get Fixed from the member's default. The handler's type also picks
  // the two-argument overload of calc, jump and branchIf, whose other forms take the position
  // separately.
  InstructionInfo info;
};

using L = Layout;

// Rows 2, 5, 6 and 7 and every opcode not listed are empty.
constexpr Row kRows[] = {
    // Row 0, control flow.
    {0x00, {"End", "", ops::end}},
    {0x01, {"Stop", "", ops::stop}},
    {kOpCalc, {"Calc", "NP", ops::calc}},
    {0x03, {"LoadTable", "AIP", ops::loadTable}},
    {kOpJump, {"Jump", "A", ops::jump}},
    {kOpIf, {"If", "NNA", ops::branchIf}},
    {0x06, {"Switch", "II", ops::branchSwitch, L::SwitchList}},
    {0x07, {"Sleep", "I", ops::sleep}},
    {0x08, {"WaitEqual", "NN", ops::waitEqual}},
    {0x09, {"YieldJump", "A", ops::yieldJump}},
    {0x0C, {"Call", "A", ops::call}},
    {0x0D, {"Return", "", ops::ret}},
    // Row 1, tasks.
    {0x10, {"StartMember", "A", ops::startMember}},
    {0x11, {"StopNamed", "", ops::stopNamed}},
    {0x12, {"KillNamed", "", ops::killNamed}},
    {0x13, {"WaitNamed", "", ops::waitNamed}},
    {0x14, {"ReplaceNamed", "A", ops::replaceNamed}},
    {0x16, {"Register", "I", ops::registerTarget}},
    {0x17, {"Select", "I", ops::selectTarget}},
    {0x18, {"Spawn", "A", ops::spawn}},
    {0x19, {"KillDetached", "", ops::killDetached}},
    {0x1C, {"RestartParent", "A", ops::restartParent}},
    {0x1D, {"StopParent", "", ops::stopParent}},
    {0x1E, {"KillParent", "", ops::killParent}},
    // Row 3, files and CG banks.
    {0x30, {"RunFile", "SI", ops::runFile}},
    {0x31, {"Nop31", "", ops::ignore}},
    {0x34, {"UnloadCG", "", ops::unloadCg}},
    {0x35, {"LoadCG", "I", ops::loadCg}},
    {0x36, {"UnloadCG2", "I", ops::unloadCgOperand}},
    // Row 4, screen colour and text.
    {0x40, {"SetBackColour", "III", ops::display}},
    {0x41, {"FadeBackColour", "IIII", ops::display}},
    {0x42, {"Nop42", "I", ops::ignore}},
    {0x44, {"Nop44", "N", ops::ignore}},
    {0x45, {"TextFlags", "N", ops::display}},
    {0x46, {"TextScale", "NN", ops::display}},
    {0x47, {"TextPos", "NN", ops::display}},
    {0x48, {"Nop48", "N", ops::ignore}},
    {0x49, {"DrawNumber", "NN", ops::drawNumber, L::ByForm}},
    {0x4A, {"Nop4A", "N", ops::ignore}},
    // Rows 8 and 9, display objects.
    {0x80, {"FreeObjects", "", ops::display}},
    {0x81, {"FreeObject", "I", ops::display}},
    {0x82, {"LinkObject", "OO", ops::display}},
    {0x84, {"EnableView", "I", ops::display}},
    {0x85, {"SetView", "OI", ops::display}},
    {0x88, {"SetCell", "OI", ops::display}},
    {0x89, {"SetFlags", "OI", ops::display}},
    {0x8A, {"SetPriority", "OI", ops::display}},
    {0x8B, {"SetCellFull", "OIII", ops::display}},
    {0x8C, {"FlipX", "OI", ops::display}},
    {0x8D, {"FlipY", "OI", ops::display}},
    {0x8E, {"SetOffset", "ONN", ops::display}},
    {0x90, {"Animate", "OA", ops::display}},
    {0x91, {"IfAnimating", "OA", ops::display}},
    {0x92, {"WaitAnimation", "O", ops::display}},
    {0x98, {"DefineFont", "IA", ops::defineFont}},
    {0x99, {"Nop99", "LNN", ops::ignore}},
    {0x9A, {"AttachText", "OA", ops::display}},
    {0x9B, {"Detach", "O", ops::display}},
    // Rows A to D, object motion.
    {0xA0, {"ScaleStop", "O", ops::display}},
    {0xA1, {"ScaleSet", "O%%", ops::display}},
    {0xA2, {"ScaleXTo", "O%N", ops::display}},
    {0xA3, {"ScaleYTo", "O%N", ops::display}},
    {0xA4, {"ScaleTo", "O%%N", ops::display}},
    {0xA8, {"AutoPriorityOff", "O", ops::display}},
    {0xA9, {"AutoPriorityOn", "O", ops::display}},
    {0xAA, {"SetViewCentre", "INNN", ops::display}},
    {0xB0, {"MoveSet", "ONN", ops::display}},
    {0xB1, {"MoveStop", "O", ops::display}},
    {0xB2, {"MoveLinear", "ONNN", ops::display}},
    {0xB3, {"MoveEaseOut", "ONNN", ops::display}},
    {0xB4, {"MoveEaseIn", "ONNN", ops::display}},
    {0xB5, {"MoveGlide", "ONNNN", ops::display}},
    {0xB6, {"MoveAccelerate", "ONNN", ops::display}},
    {0xB7, {"MoveApproach", "ONN%", ops::display}},
    {0xB8, {"MoveVelocity", "ONN", ops::display}},
    {0xB9, {"MoveDamped", "ONN%%", ops::display}},
    {0xBA, {"MoveWrap", "ONNNNNN", ops::display}},
    {0xBB, {"MoveBounce", "ONNNNNN%%", ops::display}},
    {0xBC, {"MoveOscillate", "ONN%DDDD", ops::display}},
    {0xC0, {"DepthStop", "O", ops::display}},
    {0xC1, {"DepthSet", "O%", ops::display}},
    {0xC2, {"DepthTo", "O%N", ops::display}},
    {0xC3, {"DepthApproach", "O%%", ops::display}},
    {0xC5, {"DepthOscillate", "O%%DD", ops::display}},
    {0xD0, {"RotateStop", "O", ops::display}},
    {0xD1, {"RotateSet", "OD", ops::display}},
    {0xD2, {"RotateTo", "ODN", ops::display}},
    {0xD3, {"RotateApproach", "OD%", ops::display}},
    {0xD4, {"RotateVelocity", "OD", ops::display}},
    // The amplitude is in angle units already, not degrees.
    {0xD5, {"RotateOscillate", "ON%DD", ops::display}},
    // Rows E and F, colour, attachments and queries.
    {0xE0, {"ColourReset", "O", ops::display}},
    {0xE1, {"TintFade", "OIII%%N", ops::display}},
    {0xE2, {"MonoTintFade", "OIII%%N", ops::display}},
    {0xE3, {"GreyFade", "O%%N", ops::display}},
    {0xE4, {"ColourScaleReset", "O", ops::display}},
    {0xE5, {"ColourScale", "OIII", ops::display}},
    {0xE7, {"TintFadeKeep", "OIII%%N", ops::display}},
    {0xE8, {"AttachClip", "ONNNNII", ops::display}},
    {0xE9, {"AttachClipTo", "ONNNNN", ops::display}},
    {0xF0, {"GetPosition", "LPP", ops::display}},
    {0xF1, {"GetDepth", "LP", ops::display}},
};

// Spreads the rows over the full opcode range. For example, the row for 0x0C lands in entry 12,
// while 0x0A has no row and keeps its default.
constexpr std::array<InstructionInfo, kOpcodes> buildTable() {
  // The empty braces matter: an unlisted entry keeps an empty name and a null handler, and execute
  // turns that null into an EmptyOpcode fault instead of calling it.
  std::array<InstructionInfo, kOpcodes> table{};
  // Each opcode may be listed only once, since a second row would silently replace the first.
  for (const Row& r : kRows) table[r.opcode] = r.info;
  return table;
}

// Being constexpr, the table is complete before any code runs, and the handlers in it can be
// compared at compile time below.
constexpr std::array<InstructionInfo, kOpcodes> kTable = buildTable();
// The dispatch loop runs these three without looking at the table.
static_assert(kTable[kOpCalc].handler == static_cast<Handler>(ops::calc) &&
              kTable[kOpJump].handler == static_cast<Handler>(ops::jump) &&
              kTable[kOpIf].handler == static_cast<Handler>(ops::branchIf));

}  // namespace

// The reference stays valid for the whole run. Callers check the opcode against kOpcodes before
// indexing, because the low half of an instruction word can hold values up to 65535.
const std::array<InstructionInfo, kOpcodes>& instructionSet() { return kTable; }

// The table's row for DrawNumber can hold only one operand string, the "NN" of forms 0 to 2. Form
// 3 has one operand word fewer, so whoever steps over the instruction needs the form to find the
// next one.
std::string_view numberFormOperands(uint32_t form) {
  if (form <= 2) return "NN";
  if (form == 3) return "N";
  // Every existing form has at least one operand, so an empty result can only mean an unknown
  // form.
  return {};
}

}  // namespace zorv::player
