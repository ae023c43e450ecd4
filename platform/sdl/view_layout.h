// Where the 640x480 picture and the menu strip go in a window of a given size, and the way back from
// window pixels to logical client pixels. Pure arithmetic, so it is tested without a display.
//
// Window mode: the strip spans the top of the window (like a menu bar) and the picture is centred in
// the rest. Full screen: the picture is letterboxed on the desktop and the strip, while shown,
// covers its top 20 lines. Fill (the default) takes the largest whole scale that fits when it covers at
// least 90% of the width or height the exact fit would cover, else the exact fit (a 1366x768 screen
// gets 1.6, a 1920x1080 one 2.25, a 1280x1000 window 2); Integer takes whole scales only, black around;
// Fit always the exact fit. A window smaller than the picture always gets the exact fit.
#pragma once

#include <optional>
#include <string>

#include "platform/window.h"

namespace zorv::platform {

constexpr int kMenuStripHeight = 20;  // logical pixels, scaled with the picture

enum class ScaleMode { Fill, Integer, Fit };

struct ViewLayout {
  Rect picture;        // output pixels
  Rect strip;          // output pixels; empty when no strip is shown
  double scale = 1.0;  // output pixels per logical pixel
  int uiScale = 1;     // the whole factor the menu is drawn at (text stays crisp)
};

// The mode ZORV_SCALE names ("fill", "whole" or "fit"), which wins over the reader's choice; nothing
// when it is unset or empty, and nothing with the reason for any other value.
std::optional<ScaleMode> scaleOverride(const char* value, std::string* why);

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

// The output pixels that show a part of the client (every one its pixels reach, at any scale).
Rect pictureArea(const ViewLayout& layout, Rect clientPart);

// True when the point lies on the picture (not on the strip, not on the border around the picture).
bool overPicture(const ViewLayout& layout, double px, double py);

}  // namespace zorv::platform
