// What the tests of the menus at twice the size check of each picture.
#pragma once

#include <algorithm>
#include <string>

#include "tests/support/script_harness.h"

namespace zorv::testing {

// The 2x picture of the moment against its 1x picture: where the 1x picture is one colour two
// pixels around, the 2x picture holds that colour's block (so all but the text's edges is the 1x
// picture doubled); and where the text is, at least some blocks are not uniform (drawn from the
// font, not doubled). "" when both hold.
inline std::string doubledButTheText(const platform::ClientImage* one, const ScriptHarness::ScaledPicture* two) {
  if (!one || !two || two->width != 1280 || two->height != 960) return "no 1x or 2x picture";
  int wrong = 0, mixed = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const uint32_t c = one->at(x, y);
      bool flat = true;
      for (int dy = -2; dy <= 2 && flat; ++dy)
        for (int dx = -2; dx <= 2 && flat; ++dx)
          flat = one->at(std::clamp(x + dx, 0, 639), std::clamp(y + dy, 0, 479)) == c;
      const auto at = [&](int i, int j) { return two->pixels[static_cast<size_t>(2 * y + j) * 1280 + 2 * x + i]; };
      const bool uniform = at(0, 0) == at(1, 0) && at(0, 0) == at(0, 1) && at(0, 0) == at(1, 1);
      if (flat && !(uniform && at(0, 0) == c)) ++wrong;
      if (!uniform) ++mixed;
    }
  if (wrong > 0) return std::to_string(wrong) + " pixels away from the text are not their 1x blocks";
  if (mixed < 100) return "only " + std::to_string(mixed) + " blocks are not uniform: the text looks doubled";
  return "";
}

}  // namespace zorv::testing
