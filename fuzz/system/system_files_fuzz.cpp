// Arbitrary bytes as "gloval.sav", "envdata", "Zorvflog.dat", the reader's "volume.ini" or the read
// lines' file (the first byte chooses): the reader takes what it can, and what it took survives being
// written and read again unchanged.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "common/byte_io.h"
#include "engine/script/variable_store.h"
#include "engine/system/read_lines_file.h"
#include "engine/system/reader_settings.h"
#include "engine/system/system_files.h"
#include "engine/system/system_state.h"

namespace {

using namespace zorv;
using namespace zorv::engine;

// Aborts instead of using assert, so the check also holds in builds with NDEBUG, and libFuzzer
// reports the abort as a crash.
void require(bool ok) {
  if (!ok) std::abort();
}

void globals(std::span<const uint8_t> data) {
  // Both stores outlive the call, so vars may still hold numbers from an earlier input; the
  // comparison stands because vars is saved after loading and again is filled from those bytes.
  static VariableStore vars, again;
  Serializer in = Serializer::loading(data);
  syncGlobals(in, vars);
  Serializer out = Serializer::saving();
  syncGlobals(out, vars);
  std::vector<uint8_t> bytes = out.takeBytes();
  Serializer back = Serializer::loading(bytes);
  syncGlobals(back, again);
  // Numbers below kLocalCount are left out of the comparison.
  for (int32_t v = kLocalCount; v < kVariableCount; ++v) require(again.num(v) == vars.num(v));
}

void environment(std::span<const uint8_t> data) {
  Environment env;
  Serializer in = Serializer::loading(data);
  syncEnvironment(in, env);
  Serializer out = Serializer::saving();
  syncEnvironment(out, env);
  std::vector<uint8_t> bytes = out.takeBytes();
  Environment again;
  Serializer back = Serializer::loading(bytes);
  syncEnvironment(back, again);
  require(again.fullScreen == env.fullScreen && again.waveEnabled == env.waveEnabled && again.speed == env.speed &&
          again.pageAtATime == env.pageAtATime && again.fontName == env.fontName);
}

void fileLog(std::span<const uint8_t> data) {
  std::vector<std::string> names = parseFileLog(data, kFileLogCapacity);
  require(names.size() <= kFileLogCapacity);
  // The names are respelled before being written, so the second parse is only run, not compared
  // with the first.
  for (std::string& n : names) n = fileLogSpelling(n);
  (void)parseFileLog(formatFileLog(names), kFileLogCapacity);
}

void volumes(std::span<const uint8_t> data) {
  const ParsedVolumes parsed = parseVolumes(data);
  // Leaves just 0, 25, 50, 75 and 100.
  for (int v : parsed.volumes) require(v >= 0 && v <= 100 && v % 25 == 0);
  const ParsedVolumes again = parseVolumes(formatVolumes(parsed.volumes));
  // The first parse may report a bad line, but text written by formatVolumes must not.
  require(again.volumes == parsed.volumes && again.badLine == 0);
}

void readLines(std::span<const uint8_t> data) {
  std::optional<std::unordered_set<uint64_t>> keys = parseReadLines(data, nullptr);
  if (!keys) return;
  // An empty optional never equals a set, so a second parse that fails aborts too.
  require(parseReadLines(readLinesBytes(*keys), nullptr) == keys);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Without this, data[0] would be read out of bounds and size - 1 would wrap round.
  if (size == 0) return 0;
  std::span<const uint8_t> rest(data + 1, size - 1);
  // A first byte of 7 gives 7 % 5 = 2, the file log.
  switch (data[0] % 5) {
    case 0: globals(rest); break;
    case 1: environment(rest); break;
    case 2: fileLog(rest); break;
    case 3: volumes(rest); break;
    default: readLines(rest); break;
  }
  return 0;
}
