// The screen at output resolution. While the window shows the game above 1x and the reader keeps
// text sharp, frontSurface, composeSurface and scratchSurface each have a twin `factor` times their
// size (the whole number wholeScaleFor gives for the window's scale) that holds the same picture with
// every pixel a block, except where text was drawn into it from the font at that size. Whatever
// changes a screen Surface changes its twin the same way: copies between screen Surfaces copy the
// twins, filters over every pixel run over the twin too, and anything else drawn (pictures,
// cursors, the other effects' frames) is enlarged into it. presentRegion presents both. With a
// factor of 1 there are no twins and nothing here runs, so the 640x480 picture never depends on it.
#pragma once

#include <array>

#include "engine/graphics/surface.h"

namespace zorv::engine {

struct Engine;

struct SharpScreen {
  int factor = 1;
  Surface front, compose, scratch;
  // A part of a screen Surface that changed and whose twin is not enlarged from it yet (see
  // markTwinStale), by front, compose, scratch.
  std::array<bool, 3> staleSet{};
  std::array<InclusiveRect, 3> stale{};
};

// The factor of the twins now; 1 when there are none.
int sharpFactor(const Engine& e);

// The twin of a screen Surface, up to date, or nullptr (no twins, or `s` is no screen Surface).
Surface* sharpTwin(Engine& e, const Surface& s);

// `r` of s changed in a way its twin follows by enlargement, which is left until the twin is next
// used: a composition is mostly painted over by the window's background right after, which enlarges
// that part again, so most of it is never enlarged twice.
void markTwinStale(Engine& e, const Surface& s, InclusiveRect r);

// `r` (inclusive, client pixels, clipped to the screen) of s's twin becomes that part of s enlarged.
void enlargeTwin(Engine& e, const Surface& s, InclusiveRect r);

// What dst.copyFrom(x, y, w, h, src, sx, sy) did, for dst's twin: src's twin copied when src has one,
// else src's pixels enlarged.
void copyTwin(Engine& e, const Surface& dst, int x, int y, int w, int h, const Surface& src, int sx, int sy);

// Something with transparent parts was drawn over (x, y) of dst, whose pixels there were `before`
// (before.width x before.height): the twin takes the enlarged pixel only where it changed, so text
// under the drawing's transparent parts stays sharp.
void enlargeChanged(Engine& e, const Surface& dst, int x, int y, const Surface& before);

// A part (x, y, w, h: client pixels) of a screen Surface's twin put aside into `into`, and put back
// (at the same x, y); nothing without twins. For what keeps the screen under a cursor or a button.
void saveTwinPart(Engine& e, const Surface& screen, int x, int y, int w, int h, Surface& into);
void restoreTwinPart(Engine& e, const Surface& screen, int x, int y, const Surface& from);
// The part (x, y, w, h) of the twin put back from a twin of the whole screen put aside before.
void restoreTwinRect(Engine& e, const Surface& screen, int x, int y, int w, int h, const Surface& whole);

// Reads the window's scale and the reader's choice; when the factor they give differs from the
// twins', makes the twins anew (the 1x pictures enlarged) and returns true.
bool followOutputScale(Engine& e);

}  // namespace zorv::engine
