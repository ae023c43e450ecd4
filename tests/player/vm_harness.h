// A machine for tests: programs assembled from vmasm text, files kept in memory, sequence errors
// and display-layer calls recorded.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/sjis.h"
#include "player/vm/machine.h"
#include "player/vm/operands.h"
#include "player/vm/program_files.h"
#include "tools/vmasm/assembler.h"

namespace zorv::player::testing {

// Assembles or fails the test with the assembler's messages.
inline std::vector<uint8_t> assembleOrFail(const std::string& source) {
  auto a = vmasm::assemble(source);
  EXPECT_TRUE(a.ok()) << vmasm::formatErrors(a, "test");
  return a.bytes;
}

// The name is recorded before the lookup, so a read of a file that was not added shows up in
// `reads` too, and a file read twice appears twice.
struct MemoryFiles : MemoryProgramFiles {
  std::vector<std::string> reads;
  long read(std::string_view name, std::span<uint8_t> into) override {
    reads.emplace_back(name);
    return MemoryProgramFiles::read(name, into);
  }
};

struct RecordedErrors : SequenceErrorSink {
  std::vector<std::string> texts;  // UTF-8
  void sequenceError(std::string_view sjis) override { texts.push_back(sjisToUtf8(sjis)); }
};

// One call of DisplayPort::instruction, or a named hook call.
struct DisplayCall {
  uint32_t opcode = 0, extra = 0;
  std::vector<OperandValue> values;
  const Task* task = nullptr;
};

// Hooks and instructions go into separate lists, each in call order, so the order between a hook
// and an instruction cannot be read back. Set `loadResult` before the load to choose what `loadCg`
// reports to the machine.
struct RecordingDisplay : NullDisplay {
  std::vector<DisplayCall> calls;
  std::vector<std::string> hooks;  // "boot", "release", "fades", "unload", "load N", "font N"
  int loadResult = 0;
  std::vector<int32_t> fontCells;
  float fontNumbers[4] = {};
  int processed = 0;

  void bootReset() override { hooks.push_back("boot"); }
  void releaseTask(Task&) override { hooks.push_back("release"); }
  void processObjects(Task&) override { ++processed; }
  void advanceFades() override { hooks.push_back("fades"); }
  int loadCg(int32_t bank) override {
    hooks.push_back("load " + std::to_string(bank));
    return loadResult;
  }
  void unloadAllCg() override { hooks.push_back("unload"); }
  void defineFont(int32_t font, float w, float h, float sx, float sy, const int32_t (&cells)[96]) override {
    hooks.push_back("font " + std::to_string(font));
    fontNumbers[0] = w, fontNumbers[1] = h, fontNumbers[2] = sx, fontNumbers[3] = sy;
    fontCells.assign(cells, cells + 96);
  }
  void instruction(Task& t, const OperandList& ops) override {
    // Opcode and extra are copied because the task moves on to other instructions. The task itself
    // is kept by address, good for telling which task made the call but not for its state at that
    // time. Values past `ops.count` are left out.
    calls.push_back({t.opcode, t.extra, std::vector<OperandValue>(ops.v.begin(), ops.v.begin() + ops.count), &t});
  }
};

class Vm {
 public:
  Vm() : machine(std::make_unique<Machine>(display, errors, files)) {}
  // Boots with `source` as "comboot.bin".
  explicit Vm(const std::string& source) : Vm() { bootWith(source); }

  // Files that the program needs during boot must be added before this call. If assembly fails the
  // test is marked failed, but boot still runs, on the bytes of the failed result.
  void bootWith(const std::string& source) {
    files.files["comboot.bin"] = assembleOrFail(source);
    machine->boot();
  }
  void addFile(const std::string& name, const std::string& source) { files.files[name] = assembleOrFail(source); }
  // The same inputs are given to each of the n ticks; to change them between ticks, call this once
  // per tick.
  void tick(int n = 1, const TickInputs& in = {}) {
    for (int i = 0; i < n; ++i) machine->schedulerTick(in);
  }
  float& reg(int i) { return machine->regs[i]; }
  int live() const { return machine->tasks.liveCount(); }

  RecordingDisplay display;
  RecordedErrors errors;
  MemoryFiles files;
  // Declared last because it is built from references to the three members above: they are
  // constructed before it and destroyed after it.
  std::unique_ptr<Machine> machine;
};

}  // namespace zorv::player::testing
