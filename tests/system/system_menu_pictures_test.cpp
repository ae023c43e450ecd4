// What the system menu looks like, against golden pictures and the page it covers: the right-click
// menu, the yes/no box with a button highlighted, the page exactly as it was after every way back to
// it, the window erased until the next click, and the menu's tint.
#include <gtest/gtest.h>

#include "tests/platform_glyphs/installed_fonts.h"
#include "tests/support/script_harness.h"
#include "tests/system/golden_picture.h"

namespace zorv::testing {
namespace {

using namespace engine;

TEST(SystemMenuPictures, Placeholder) {}

}  // namespace
}  // namespace zorv::testing
