// Any bytes as the message history a save file restores, shown by the lookback screen and paged
// through to both ends by wheel, keys and clicks in a window chosen from a few shapes (the usual
// page, a small window, one huge cell, a window at the screen's edge), or with any corners, origin and
// advances, as a damaged save would restore them. Nothing is read or drawn out of bounds, and the
// screen is left by a right click.
//
// Input: 1 byte the window (low two bits a shape; bit 2: then the next 8 little-endian 16-bit numbers
// replace its x1, y1, x2, y2, origin and advances, scaled up when bit 3 is set), 1 byte the page count
// (signed), then the history.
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
  const uint8_t options = data[0];
  const int8_t pages = static_cast<int8_t>(data[1]);
  data += 2;
  size -= 2;
  testing::ScriptHarness h(kTape, 50, false);
  h.run(std::string("*define\ngame\n*start\n") + kWindows[options & 3] + "\nend\n");
  engine::Engine& e = h.engine();
  if ((options & 4) && size >= 16) {
    engine::TextWindow& w = e.text.window.edit();
    int32_t* fields[] = {&w.x1, &w.y1, &w.x2, &w.y2, &w.originX, &w.originY, &w.pitchX, &w.pitchY};
    for (int32_t* f : fields) {
      const int32_t v = static_cast<int16_t>(data[0] | data[1] << 8);
      *f = (options & 8) ? v * 65536 : v;  // far past the screen too, towards the 32-bit ends
      data += 2;
      size -= 2;
    }
  }
  e.text.lookback.assign({reinterpret_cast<const char*>(data), std::min<size_t>(size, engine::kLookbackBytes - 1)}, pages);
  h.attempt([&] { engine::showLookback(e); });
  return 0;
}
