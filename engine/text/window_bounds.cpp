/*
 * Turns inverted window corners into a readable reason, testing x before y; equal corners pass,
 * the rectangle being inclusive.
 */
#include "engine/text/window_bounds.h"

namespace zorv::engine {

std::optional<std::string> invertedCorners(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (x1 > x2) return "x1 " + std::to_string(x1) + " is right of x2 " + std::to_string(x2);
  if (y1 > y2) return "y1 " + std::to_string(y1) + " is below y2 " + std::to_string(y2);
  return std::nullopt;
}

}  // namespace zorv::engine
