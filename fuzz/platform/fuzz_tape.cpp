// Any bytes as a tape: the reader gives events or a reason naming the line, and playing the events
// into a run (with its boxes) neither crashes nor reads out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/headless/headless_platform.h"
#include "platform/headless/tape.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zorv::platform;
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string why;
  auto events = parseTape(text, "fuzz", &why);
  if (!events) {
    if (why.rfind("fuzz:", 0) != 0) __builtin_trap();  // every error names the tape and line
    return 0;
  }
  for (const TapeEvent& e : *events)
    if (e.op == TapeOp::Shot) return 0;  // shots would write files on every run
  HeadlessSetup setup;
  setup.tapeText = text;
  setup.idleLimitMs = 50;
  auto p = createHeadlessPlatform(setup, &why);
  if (!p) __builtin_trap();
  Message m;
  InputRequest request;
  for (int i = 0; i < 300 && p->clock().now() < 120; ++i) {
    p->queue().peek(m);
    if (i % 7 == 0) p->window().messageBox("t", "x", (i & 8) ? Buttons::Ok : Buttons::YesNo);
    if (i % 11 == 0) p->window().inputDialog(request);
  }
  return 0;
}
