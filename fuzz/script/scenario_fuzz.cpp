// Arbitrary scenario text through loading (as a text file or as an archive), the label scan and the
// statement loop, define block then game block. An error box or the end of the program is a normal
// end; a run is bounded by a statement limit and, for waits, by the headless idle limit.

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/script/scenario_keys.h"
#include "engine/script/script_text.h"
#include "tests/support/script_harness.h"

namespace {

// The folder the scenario is written to for each input; removed when the fuzzer ends.
const zorv::testing::TempFolder& folder() {
  static const zorv::testing::TempFolder scratch("fuzz");
  return scratch;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zorv;
  if (size == 0) return 0;
  // The first byte chooses the form the text is stored in.
  const bool archive = data[0] & 1;
  std::vector<uint8_t> bytes(data + 1, data + size);
  std::error_code ec;
  std::filesystem::remove(folder() / "0.txt", ec);
  std::filesystem::remove(folder() / engine::kFiveByteArchiveName, ec);
  if (archive) engine::scrambleArchive(bytes, engine::ArchiveKey::FiveByte);
  folder().write(archive ? engine::kFiveByteArchiveName : "0.txt", bytes);

  testing::ScriptHarness h("", 50, false);
  h.runFolder(folder().path(), 20000);
  return 0;
}
