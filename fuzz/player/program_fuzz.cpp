// Arbitrary program files through the machine: the input is the boot program (and every file it
// runs), executed for a bounded number of ticks with changing pad input and one restart. Every
// place handed to the display layer is written, so a bad pointer shows at once.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "player/vm/instruction_set.h"
#include "player/vm/machine.h"

namespace {

using namespace zorv::player;

struct WritingDisplay : NullDisplay {
  int loadCg(int32_t bank) override { return bank % 3 == 0 ? -2 : 0; }
  void instruction(Task&, const OperandList& ops) override {
    for (int i = 0; i < ops.count; ++i) sum_ += ops.v[i].integer;
  }
  uint32_t sum_ = 0;
};

struct PlacesChecked : WritingDisplay {
  void instruction(Task& t, const OperandList& ops) override {
    WritingDisplay::instruction(t, ops);
    std::string_view letters = instructionSet()[t.opcode].operands;
    for (int i = 0; i < ops.count && i < static_cast<int>(letters.size()); ++i)
      if (letters[i] == 'P') *ops.v[i].place = 1.0f;
  }
};

// Every name gives the input; names of odd length cannot be read.
struct InputFiles : ProgramFiles {
  std::span<const uint8_t> input;
  long read(std::string_view name, std::span<uint8_t> into) override {
    if (name.size() % 2 == 1 && name != "comboot.bin") return -1;
    size_t n = std::min(into.size(), input.size());
    std::copy_n(input.begin(), n, into.begin());
    return static_cast<long>(n);
  }
};

struct World {
  PlacesChecked display;
  IgnoredErrors errors;
  InputFiles files;
  Machine machine{display, errors, files};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A fresh machine for every input, so that a finding replays on its own.
  auto world = std::make_unique<World>();
  World& w = *world;
  w.files.input = std::span<const uint8_t>(data, size);
  w.machine.setInstructionBudget(4096);
  w.machine.boot();
  for (int tick = 0; tick < 48; ++tick) {
    TickInputs in;
    uint8_t b = size ? data[tick % size] : 0;
    in.pad.left = b & 1, in.pad.up = (b >> 1) & 1, in.pad.z = (b >> 2) & 1;
    in.edges.z = (b >> 3) & 1;
    in.pad.direction = static_cast<int8_t>(b) % 9 - 1;
    if (tick == 24) w.machine.boot();
    w.machine.schedulerTick(in);
  }
  return 0;
}
