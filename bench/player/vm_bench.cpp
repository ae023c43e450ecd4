// The machine's speed: a Calc/If/Jump loop in instructions per second, beside Lua 5.4 running the
// same loop; and one scheduler tick of 99 tasks that each run 20 instructions and sleep, with the
// heap allocations made during the ticks counted (there must be none).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>

#include "bench/bench_summary.h"
#include "player/vm/machine.h"
#include "player/vm/program_files.h"
#include "tools/vmasm/assembler.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

namespace {

std::atomic<long> allocations{0};

}  // namespace

// Replacing the global allocation functions is how the allocations are counted; GCC takes the free()
// in the replacement delete for a mismatch with new.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace zorv::player;

struct NoErrors : SequenceErrorSink {
  int count = 0;
  void sequenceError(std::string_view) override { ++count; }
};

struct Bench {
  NullDisplay display;
  NoErrors errors;
  MemoryProgramFiles files;
  std::unique_ptr<Machine> machine = std::make_unique<Machine>(display, errors, files);
  explicit Bench(const std::string& source) {
    auto a = zorv::vmasm::assemble(source);
    if (!a.ok()) std::abort();
    files.files["comboot.bin"] = a.bytes;
  }
};

constexpr int kIterations = 1000000;  // three instructions each

void BM_VmCalcIfJumpLoop(benchmark::State& state) {
  Bench b(R"(
  loop:
      Calc.add 1, l1
      If.ge l1, )" + std::to_string(kIterations) + R"(, done
      Jump loop
  done:
      End
  )");
  for (auto _ : state) {
    b.machine->boot();
    b.machine->schedulerTick({});
  }
  if (b.errors.count != 0) state.SkipWithError("the loop reported a sequence error");
  double instructions = 3.0 * kIterations * state.iterations();
  state.counters["instructions/s"] = benchmark::Counter(instructions, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VmCalcIfJumpLoop)->Unit(benchmark::kMillisecond);

// The anchor: the same loop in Lua 5.4, on floats as the machine computes.
void BM_LuaCalcIfJumpLoop(benchmark::State& state) {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  std::string code = "return function() local i = 0.0 while true do i = i + 1.0 if i >= " +
                     std::to_string(kIterations) + " then break end end return i end";
  if (luaL_dostring(L, code.c_str()) != LUA_OK) std::abort();
  int fn = luaL_ref(L, LUA_REGISTRYINDEX);
  for (auto _ : state) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, fn);
    lua_call(L, 0, 1);
    benchmark::DoNotOptimize(lua_tonumber(L, -1));
    lua_pop(L, 1);
  }
  lua_close(L);
  double instructions = 3.0 * kIterations * state.iterations();
  state.counters["instructions/s"] = benchmark::Counter(instructions, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LuaCalcIfJumpLoop)->Unit(benchmark::kMillisecond);

// 99 live tasks; each tick every one runs 20 instructions (a jump, 18 Calcs, a sleep).
void BM_SchedulerTick99Tasks(benchmark::State& state) {
  std::string work;
  for (int i = 0; i < 18; ++i) work += "    Calc.add 1, l" + std::to_string(1 + i % 15) + "\n";
  Bench b(R"(
      Calc 0, g100
  spawn:
      Spawn task
      Calc.add 1, g100
      If.lt g100, 98, spawn
      Sleep 1
  task:
)" + work + R"(
      Sleep 1
      Jump task
  )");
  b.machine->boot();
  b.machine->schedulerTick({});
  b.machine->schedulerTick({});
  if (b.machine->tasks.liveCount() != 99) state.SkipWithError("expected 99 live tasks");
  long before = allocations.load();
  for (auto _ : state) b.machine->schedulerTick({});
  long made = allocations.load() - before;
  state.counters["allocations"] = static_cast<double>(made);
  state.counters["instructions/tick"] = 99 * 20;
  if (made != 0) state.SkipWithError("the scheduler allocated from the heap");
  if (b.errors.count != 0) state.SkipWithError("a sequence error was reported");
}
BENCHMARK(BM_SchedulerTick99Tasks)->Unit(benchmark::kNanosecond);

}  // namespace

int main(int argc, char** argv) {
  // At least 0.7 of Lua's speed on the same loop: at most 1/0.7 of its time.
  return zorv::bench::runWithSummary(argc, argv, {{"BM_VmCalcIfJumpLoop", "BM_LuaCalcIfJumpLoop", 1 / 0.7}});
}
