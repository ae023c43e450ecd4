// Where the 640x480 picture and the menu strip go in a window of a given size, and the way back from
// window pixels to logical client pixels. Pure arithmetic, so it is tested without a display.
//
// Window mode: the strip spans the top of the window (like a menu bar) and the picture is centred in
// the rest. Full screen: the picture is letterboxed on the desktop and the strip, while shown,
// covers its top 20 lines. The scale is the largest integer that fits (by default) or the exact fit;
// a window smaller than the picture always gets the exact fit.
#pragma once

#include "platform/window.h"

namespace zorv::platform {

constexpr int kMenuStripHeight = 20;  // logical pixels, scaled with the picture

enum class ScaleMode { Integer, Fit };

struct ViewLayout {
  Rect picture;        // output pixels
  Rect strip;          // output pixels; empty when no strip is shown
  double scale = 1.0;  // output pixels per logical pixel
  int uiScale = 1;     // the whole factor the menu is drawn at (text stays crisp)
};

// The scale a window opens at: the largest whole number at which the picture fits in 90% of the
// desktop's usable area (the menu strip above it may take the rest), and never below 1.
int openingScale(int usableWidth, int usableHeight);

ViewLayout layoutView(int outWidth, int outHeight, bool fullScreen, bool stripShown, ScaleMode mode);

// A point in output pixels as client coordinates, clamped to the client (a point beside a
// letterboxed picture counts as its nearest edge, as when the whole screen was the client).
void toLogical(const ViewLayout& layout, double px, double py, int& x, int& y);

// A point in output pixels in the menu's units (logical pixels from the strip's top-left corner).
void toMenuUnits(const ViewLayout& layout, double px, double py, int& x, int& y);

// The menu's extent in its units: the strip's width and the height from its top to the window's bottom.
void menuArea(const ViewLayout& layout, int outHeight, int& width, int& height);

// True when the point lies on the picture (not on the strip, not on the border around the picture).
bool overPicture(const ViewLayout& layout, double px, double py);

}  // namespace zorv::platform
