// What the host hands the machine: the pad state copied into global registers at every tick, the
// sequence-error box and the program files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace zorv::player {

// One pad, fourteen int32 fields in this order. In an edge record the button fields are 1 only in
// the tick the button went down, and `direction` is the new code when it changed, else -1.
struct Pad {
  int32_t left = 0, right = 0, up = 0, down = 0;
  int32_t direction = 0;  // -1 none, 0 down, 1 down-left, ... 7 down-right
  int32_t z = 0, x = 0, c = 0, v = 0;
  int32_t keypad7 = 0, keypad9 = 0, q = 0;
  int32_t axisX = 0, axisY = 0;
};

struct TickInputs {
  int32_t machineMs = 0, renderMs = 0, presentMs = 0;  // measured in the last frame
  Pad pad;    // the game pad, held state
  Pad edges;  // its edges
};

class SequenceErrorSink {
 public:
  virtual ~SequenceErrorSink() = default;
  // Shows the sequence-error box with this Shift-JIS text.
  virtual void sequenceError(std::string_view sjisText) = 0;
};

// Drops every sequence error: for runs that only measure or explore the machine (benchmarks, fuzz
// targets), where no box can be shown and none is looked at.
class IgnoredErrors : public SequenceErrorSink {
 public:
  void sequenceError(std::string_view) override {}
};

class ProgramFiles {
 public:
  virtual ~ProgramFiles() = default;
  // Reads at most into.size() bytes of the program file `sjisName` into `into`; the byte count, or
  // -1 when the file cannot be opened or read.
  virtual long read(std::string_view sjisName, std::span<uint8_t> into) = 0;
};

}  // namespace zorv::player
