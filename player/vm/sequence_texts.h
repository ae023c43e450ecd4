// The texts of the player's sequence-error boxes, in Shift-JIS.
#pragma once

#include <string_view>

#include "player/vm/machine.h"

namespace zorv::player {

enum class SequenceText {
  Title,           // the box's title
  FileUnreadable,  // a program file cannot be read
  NoTaskForFile,   // RunFile found no free task
  CgStoreFull,     // LoadCG found the CG store full
  Instruction,     // "instruction" in the detail line of a program error
  Address,         // "address" in the detail line
  TooManyErrors,   // the last box of a storm of them, before the player ends
  OutOfMemory,     // the box before the player ends on a failed allocation
  Count
};

std::string_view sequenceText(SequenceText which);
// What a program error says before its detail line.
std::string_view faultText(Fault f);

}  // namespace zorv::player
