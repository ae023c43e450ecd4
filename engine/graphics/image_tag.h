// Image tags: how scripts name pictures. Either a plain file name, or ":" options ";" file name, where
// the options are blanks, at most one mode letter ("l" leftup, "a" alpha, "c" copy, "#rrggbb" colour
// key with that colour, "!n" colour key with palette index n), then anything up to the ";" of which
// only "/" means something: "/" cells "," time "," loopMode, the time being one number of
// milliseconds or "<" t1 s t2 s ... tn ">" with one number per cell, each followed by one separator
// character s and the last by ">".
//
// Options are read only up to the first ";": a tag whose options have no ";" is refused rather than
// read into its file name or past its end.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/graphics/surface.h"

namespace zorv::engine {

struct ImageTag {
  std::optional<TransMode> mode;  // none: the default mode applies
  int32_t keyR = 0, keyG = 0, keyB = 0;
  int32_t keyIndex = 0;
  bool options = false;  // something followed the mode letter: the animation clock starts at load
  int32_t cells = 1;     // at least 1: smaller counts are taken as 1
  int32_t cellTime = 0;  // -1 when cellTimes holds one time per cell
  std::vector<int32_t> cellTimes;
  int32_t loopMode = 0;
  std::string fileName;
};

enum class TagError {
  BadColour,     // "#" not followed by six hexadecimal digits
  BadAnimation,  // the animation options end where a ",", a separator or ">" is due
  NoSemicolon,   // ":" options without the ";" that ends them
};

std::optional<ImageTag> parseImageTag(std::string_view tag, TagError* error);

}  // namespace zorv::engine
