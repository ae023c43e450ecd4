// Any bytes as the display lines and text commands of a game block, drawn by the message drawer with
// a real face: every control character, line breaking, links, clickstr and waits, in a window chosen
// from a few shapes (the usual page, one cell, cells near the largest size, a window off the screen's
// edge). An error box or the end of the program is a normal end; waits end by autoclick, or by the
// headless idle limit, and a statement limit bounds the rest.
//
// Input: 1 byte of options (bits 0-1 the window, bit 2 bold and shadow, bit 3 a clickstr, bit 4 no
// autoclick), then the game block's text as it stands in a scenario file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/script/script_text.h"
#include "tests/support/script_harness.h"

namespace {

// The face the tests pin, so that a crash found here is found again on another machine.
const bool kPinned = [] {
  return setenv("ZORV_FONT_FILE", "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", 1) == 0;
}();

const zorv::testing::TempFolder& folder() {
  static const zorv::testing::TempFolder scratch("fuzz");
  return scratch;
}

// x, y, columns, lines, cell width, cell height, the window's own rectangle.
const char* const kWindows[] = {
    "8,16,23,16,26,26,0,2,0,%d,%d,#999999,0,0,639,479",
    "300,200,1,1,26,26,0,2,0,%d,%d,#203040,290,190,340,240",
    "0,0,1,1,600,400,0,0,0,%d,%d,#000000,0,0,639,479",
    "600,440,5,3,20,20,1,1,0,%d,%d,#ffffff,590,430,639,479",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zorv;
  if (size == 0 || !kPinned) return 0;
  const uint8_t options = data[0];
  const int strong = (options >> 2) & 1;
  char window[160];
  std::snprintf(window, sizeof window, kWindows[options & 3], strong, strong);
  std::string text = "*define\n";
  if (options & 8) text += "clickstr \"\x81\x42\x81\x76\",1\n";  // 。 and 」
  text += "game\n*start\nsetwindow ";
  text += window;
  text += (options & 16) ? "\n" : "\nautoclick 1\n";
  text.append(reinterpret_cast<const char*>(data + 1), size - 1);
  text += "\nend\n";
  folder().write("0.txt", text);

  testing::ScriptHarness h("", 50, false);
  h.runFolder(folder().path(), 20000);
  return 0;
}
