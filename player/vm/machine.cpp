#include "player/vm/machine.h"

#include <climits>
#include <cstdio>
#include <string>

#include "player/vm/hot_ops.h"
#include "player/vm/instruction_set.h"
#include "player/vm/sequence_texts.h"

namespace zorv::player {

Machine::Machine(DisplayPort& displayPort, SequenceErrorSink& errors, ProgramFiles& files)
    : display(displayPort), tasks(&nullRecord), errors_(errors), files_(files) {
  // Converted once here, so that reporting an error later needs no conversion tables.
  sequenceText(SequenceText::Title);
  faultText(Fault::None);
}

void Machine::boot() {
  tasks.reset();
  display.bootReset();
  loadProgram(0, "comboot.bin");
  Task* t = tasks.create(nullptr);
  t->codeBase = t->pc = slotStart(0);
  t->locals[0] = 0.0f;
  t->callDepth = 0;
  t->state = kRunning;
  aborted_ = false;
  fault_ = Fault::None;
}

bool Machine::loadProgram(int slot, std::string_view sjisName) {
  long n = files_.read(sjisName, staging_);
  if (n < 0) {
    std::puts("file open error.");
    std::fflush(stdout);
    reportSequenceError(sequenceText(SequenceText::FileUnreadable));
    return false;
  }
  image.load(slot, std::span<const uint8_t>(staging_.data(), static_cast<size_t>(n)));
  ++programsLoaded_;
  return true;
}

void Machine::reportSequenceError(std::string_view sjisText) {
  errors_.sequenceError(sjisText);
  aborted_ = true;
  ++errorsReported_;
}

void Machine::stopTask(Task& t) {
  t.pc = kNoCode;
  t.state = kStopped;
}

void Machine::raiseFault(Task& t) {
  Fault f = fault_;
  fault_ = Fault::None;
  // The detail line names the instruction (unless its word itself lies outside the program) and
  // its word address from the start of the task's program.
  std::string text(faultText(f));
  text += '\n';
  char buf[64];
  bool wordOutside = !ProgramImage::inSlot(t.codeBase, instructionStart_);
  if (!wordOutside) {
    std::string_view name = t.opcode < kOpcodes ? instructionSet()[t.opcode].name : std::string_view{};
    std::snprintf(buf, sizeof buf, " 0x%02X%s%.*s  ", static_cast<unsigned>(t.opcode), name.empty() ? "" : " ",
                  static_cast<int>(name.size()), name.data());
    text += sequenceText(SequenceText::Instruction);
    text += buf;
  }
  std::snprintf(buf, sizeof buf, wordOutside ? " %d" : " 0x%04X", static_cast<int32_t>(instructionStart_ - t.codeBase));
  text += sequenceText(SequenceText::Address);
  text += buf;
  // The task cannot go on: it would run into operand words or outside its program.
  stopTask(t);
  reportSequenceError(text);
}

int32_t Machine::random(int32_t n) {
  randomState = static_cast<int32_t>((static_cast<int64_t>(randomState) * 176) % 32749);
  // 64-bit, so that a large n still gives a value from 0 to n - 1.
  return static_cast<int32_t>(static_cast<int64_t>(n) * randomState / 32749);
}

void Machine::execute(Task& t) {
  const auto& table = instructionSet();
  uint32_t budget = budget_;
  const uint32_t loadedBefore = programsLoaded_;
  // The position lives in a register while the instructions of hot_ops.h run, and goes back into
  // t.pc around everything else (handlers from the table, the error paths). Those three neither
  // change the task's state nor report errors, so only the table's handlers are checked for that,
  // and they need neither the instruction's start nor its word in the task: these are stored for the
  // table's handlers and for the fault report only, so that whenever execute returns they are those
  // of the last instruction, as if stored every time.
  CodePos pc = t.pc;
  CodePos at = pc;
  uint32_t w = t.opcode | t.extra << 16;
  auto note = [&] {
    instructionStart_ = at;
    t.opcode = w & 0xFFFF;
    t.extra = w >> 16;
    t.pc = pc;
  };
  auto runaway = [&] {
    note();
    fault(Fault::Runaway);
    raiseFault(t);
  };
  if (t.state != kRunning) return;
  for (;;) {
    at = pc;
    if (!ProgramImage::inSlot(t.codeBase, at)) {
      note();
      fault(Fault::OutsideProgram);
      return raiseFault(t);
    }
    w = image.word(at);
    pc = at + 1;
    const uint32_t opcode = w & 0xFFFF;
    switch (opcode) {
      case kOpCalc: ops::calc(*this, t, pc, w >> 16); break;
      case kOpJump: ops::jump(*this, t, pc); break;
      case kOpIf: ops::branchIf(*this, t, pc, w >> 16); break;
      default: {
        note();
        Handler h = opcode < kOpcodes ? table[opcode].handler : nullptr;
        if (h == nullptr) {
          fault(Fault::EmptyOpcode);
          return raiseFault(t);
        }
        const uint32_t errorsBefore = errorsReported_;
        h(*this, t);
        if (fault_ != Fault::None) return raiseFault(t);
        // An instruction that could not do its work (a program file unreadable, no task free) stops
        // its task where it is: going on, or starting again at the same instruction, would only
        // bring the same box back at once, for ever.
        if (errorsReported_ != errorsBefore) return stopTask(t);
        pc = t.pc;
        if (--budget == 0 || programsLoaded_ - loadedBefore > kProgramLoadsPerRun) return runaway();
        if (t.state != kRunning) return;
        continue;
      }
    }
    if (fault_ != Fault::None) {
      note();
      return raiseFault(t);
    }
    if (--budget == 0) return runaway();
  }
}

void Machine::endOrphan(Task& t) {
  if (t.parent != nullptr && t.parent->state == kEnded && t.kind != kDetachedRoot) t.state = kEnded;
}

void Machine::runTask(Task& t) {
  if (t.state == kSleeping) {
    if (t.sleepTicks > INT32_MIN) --t.sleepTicks;  // a sleep of INT32_MIN ticks must not wrap around
    if (t.sleepTicks < 1) t.state = kRunning;
  }
  if (t.state == kRunning) execute(t);
  if (t.state != kEnded && t.objectMask != 0) display.processObjects(t);
}

void Machine::schedulerTick(const TickInputs& in) {
  const int32_t fromHost[27] = {
      in.machineMs,       in.renderMs,         in.presentMs,      in.pad.up,        in.pad.down,
      in.pad.left,        in.pad.right,        in.pad.direction,  in.pad.z,         in.pad.x,
      in.pad.c,           in.pad.v,            in.pad.keypad7,    in.pad.keypad9,   in.pad.q,
      in.edges.up,        in.edges.down,       in.edges.left,     in.edges.right,   in.edges.direction,
      in.edges.z,         in.edges.x,          in.edges.c,        in.edges.v,       in.edges.keypad7,
      in.edges.keypad9,   in.edges.q,
  };
  for (int i = 0; i < 27; ++i) regs[1 + i] = static_cast<float>(fromHost[i]);

  // Tasks created during the walk join at the newest end and so run in this tick too.
  for (Task* t = tasks.oldest(); t != nullptr; t = t->newer) {
    endOrphan(*t);
    runTask(*t);
    if (aborted_) return;
  }
  // Orphans whose parent ended after they ran.
  for (Task* t = tasks.oldest(); t != nullptr; t = t->newer) endOrphan(*t);
  for (Task* t = tasks.oldest(); t != nullptr;) {
    Task* next = t->newer;
    if (t->state == kEnded) {
      display.releaseTask(*t);
      tasks.remove(t);
    }
    t = next;
  }
  display.advanceFades();
}

}  // namespace zorv::player
