// Any bytes as the message history a save file restores, shown by the lookback screen and paged
// through to both ends by wheel, keys and clicks in a window chosen from a few shapes (the usual
// page, a small window, one huge cell, a window at the screen's edge). Nothing is read or drawn out of
// bounds, and the screen is left by a right click.
//
// Input: 1 byte the window (low two bits), 1 byte the page count (signed), then the history.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/text/lookback.h"
#include "tests/support/script_harness.h"

namespace {

// The face the tests pin, so that a crash found here is found again on another machine.
const bool kPinned = [] {
  return setenv("ZORV_FONT_FILE", "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", 1) == 0;
}();

const char* const kWindows[] = {
    "setwindow 8,16,23,16,26,26,0,2,0,1,1,#999999,0,0,639,479",
    "setwindow 300,200,3,2,20,20,0,2,0,0,1,#203040,290,190,380,260",
    "setwindow 0,0,1,1,600,400,0,0,0,1,1,#000000,0,0,639,479",
    "setwindow 600,440,5,3,20,20,1,1,0,1,0,#ffffff,590,430,639,479",
};

// Up past the oldest page, down past the newest, clicks in each third, a right click to end.
constexpr const char* kTape =
    "sleep 10\nwheel up\nwheel up\nkey pageup down\nkey up down\nkey left down\nclick 5 5\nclick 5 5\n"
    "wheel up\nwheel up\nwheel up\nwheel up\nwheel up\nwheel up\nwheel up\n"
    "key pagedown down\nkey down down\nkey right down\nclick 5 470\nclick 5 240\nmove 5 470\nrclick 5 5\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zorv;
  if (size < 2 || !kPinned) return 0;
  testing::ScriptHarness h(kTape, 50, false);
  h.run(std::string("*define\ngame\n*start\n") + kWindows[data[0] & 3] + "\nend\n");
  engine::Engine& e = h.engine();
  e.text.lookback.text.assign(reinterpret_cast<const char*>(data + 2), std::min<size_t>(size - 2, engine::kLookbackBytes - 1));
  e.text.lookback.pages = static_cast<int8_t>(data[1]);
  h.attempt([&] { engine::showLookback(e); });
  return 0;
}
