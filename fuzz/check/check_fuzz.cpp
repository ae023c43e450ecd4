// Arbitrary scenario text through zorvel-check: loading, the label scan, every statement read by its
// operand kinds, the layout of every display line, the flow between labels and the text checks. Any
// input ends in a report.

#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/support/scratch.h"
#include "tools/zorvel-check/checker.h"

namespace {

const zorv::testing::TempFolder& folder() {
  static const zorv::testing::TempFolder scratch("fuzz-check");
  return scratch;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  folder().write("0.txt", std::vector<uint8_t>(data, data + size));
  std::string why;
  std::optional<zorv::check::Report> r = zorv::check::checkGame(folder().path(), &why);
  if (!r && why.empty()) __builtin_trap();  // nothing without a reason is a fault of its own
  return 0;
}
