/*
 * Works out where the picture and the menu strip lie in an output of a given size, and converts
 * points and rectangles between output pixels, client coordinates and menu units. layoutView()
 * makes the layout and the conversions read it, so they are right only with the layout the window
 * was drawn with. No state is kept here.
 */
#include "platform/sdl/view_layout.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace zorv::platform {

namespace {
// The right and bottom edges are outside, so touching rectangles share no point and an empty one
// holds none.
bool inside(const Rect& r, double px, double py) { return px >= r.x && py >= r.y && px < r.x + r.w && py < r.y + r.h; }
}  // namespace

ViewLayout layoutView(int outWidth, int outHeight, bool fullScreen, bool stripShown, ScaleMode mode) {
  ViewLayout v;
  // At least one pixel each way keeps the scale above zero; the conversions below divide by it.
  outWidth = std::max(outWidth, 1);
  outHeight = std::max(outHeight, 1);
  // In a window the strip takes its own lines; in full screen it lies over the picture.
  const int contentHeight = kClientHeight + (stripShown && !fullScreen ? kMenuStripHeight : 0);
  double fit = std::min(static_cast<double>(outWidth) / kClientWidth, static_cast<double>(outHeight) / contentHeight);
  v.scale = fit;
  // A whole scale is sharper and cheaper to draw; Fill gives up at most a tenth of the screen for it.
  const double whole = std::floor(fit + 1e-9);
  // In Fill a fit of 2.2 becomes 2, since 2 is at least 1.98, but 1.5 stays, since 1 is less than
  // 1.35. Integer takes 1 there. Below 1 no mode rounds, as the floor would be 0.
  if (fit >= 1.0 && (mode == ScaleMode::Integer || (mode == ScaleMode::Fill && whole >= 0.9 * fit - 1e-9)))
    v.scale = whole;
  v.uiScale = std::max(1, static_cast<int>(std::floor(v.scale + 1e-9)));
  const int pw = static_cast<int>(std::lround(kClientWidth * v.scale));
  const int ph = static_cast<int>(std::lround(kClientHeight * v.scale));
  const int sh = stripShown ? static_cast<int>(std::lround(kMenuStripHeight * v.scale)) : 0;
  if (fullScreen) {
    v.picture = Rect{(outWidth - pw) / 2, (outHeight - ph) / 2, pw, ph};
    if (stripShown) v.strip = Rect{v.picture.x, v.picture.y, pw, sh};
  } else {
    // Centred in the space below the strip; in full screen the strip has no space of its own and
    // starts at the picture's top edge.
    v.picture = Rect{(outWidth - pw) / 2, sh + (outHeight - sh - ph) / 2, pw, ph};
    if (stripShown) v.strip = Rect{0, 0, outWidth, sh};
  }
  return v;
}

// Points outside the picture are moved to its nearest edge, so the result is a valid client pixel.
void toLogical(const ViewLayout& layout, double px, double py, int& x, int& y) {
  x = static_cast<int>(std::floor((px - layout.picture.x) / layout.scale));
  y = static_cast<int>(std::floor((py - layout.picture.y) / layout.scale));
  x = std::clamp(x, 0, kClientWidth - 1);
  y = std::clamp(y, 0, kClientHeight - 1);
}

// Not clamped, so points off the strip stay recognisable. Flooring takes -0.5 to -1, where a plain
// cast would give 0, a place on the strip.
void toMenuUnits(const ViewLayout& layout, double px, double py, int& x, int& y) {
  x = static_cast<int>(std::floor((px - layout.strip.x) / layout.scale));
  y = static_cast<int>(std::floor((py - layout.strip.y) / layout.scale));
}

// The height runs from the strip's top to the bottom of the output, which leaves room for popups
// over the picture.
void menuArea(const ViewLayout& layout, int outHeight, int& width, int& height) {
  width = static_cast<int>(std::floor(layout.strip.w / layout.scale + 1e-9));
  height = static_cast<int>(std::floor((outHeight - layout.strip.y) / layout.scale + 1e-9));
}

Rect pictureArea(const ViewLayout& layout, Rect clientPart) {
  const Rect& pic = layout.picture;
  const double sx = static_cast<double>(pic.w) / kClientWidth, sy = static_cast<double>(pic.h) / kClientHeight;
  const int x0 = std::max(static_cast<int>(std::floor(clientPart.x * sx)), 0);
  const int y0 = std::max(static_cast<int>(std::floor(clientPart.y * sy)), 0);
  const int x1 = std::min(static_cast<int>(std::ceil((clientPart.x + clientPart.w) * sx)), pic.w);
  const int y1 = std::min(static_cast<int>(std::ceil((clientPart.y + clientPart.h) * sy)), pic.h);
  if (x1 <= x0 || y1 <= y0) return {};
  return Rect{pic.x + x0, pic.y + y0, x1 - x0, y1 - y0};
}

bool overPicture(const ViewLayout& layout, double px, double py) {
  return inside(layout.picture, px, py) && !inside(layout.strip, px, py);
}

// Unset and empty both mean no override and give no reason; an unknown word, including one in
// capitals, fills in why.
std::optional<ScaleMode> scaleOverride(const char* value, std::string* why) {
  if (value == nullptr || *value == '\0') return std::nullopt;
  const std::string_view v(value);
  if (v == "fill") return ScaleMode::Fill;
  if (v == "whole") return ScaleMode::Integer;
  if (v == "fit") return ScaleMode::Fit;
  if (why) *why = "ZORV_SCALE=" + std::string(v) + " is none of fill, whole and fit; it is ignored";
  return std::nullopt;
}

// The largest whole scale at which the picture takes at most nine tenths of the usable area each
// way, and never less than 1. For a picture of 640 by 480 on 1920 by 1080, scale 2 passes (9600
// against 9720 in height) and 3 does not (14400).
int openingScale(int usableWidth, int usableHeight) {
  int scale = 1;
  while (int64_t{kClientWidth} * (scale + 1) * 10 <= int64_t{usableWidth} * 9 &&
         int64_t{kClientHeight} * (scale + 1) * 10 <= int64_t{usableHeight} * 9)
    ++scale;
  return scale;
}

}  // namespace zorv::platform
