// Drawing into the window's own pixels (the output), without a GPU renderer: the client picture at
// the layout's scale, and the ARGB canvases of the menu, the boxes and the input line over it. A
// small change of the picture is painted and shown alone, so an animated cursor costs a few hundred
// pixels a cell rather than a redraw of the whole window. Pure arithmetic on memory, so it is tested
// without a display.
#pragma once

#include <cstdint>

#include "platform/scale_filter.h"
#include "platform/sdl/canvas.h"
#include "platform/window.h"

namespace zorv::platform {

// 32-bit pixels 0x00RRGGBB (the top byte is written 0), rows `pitch` bytes apart.
struct OutputPixels {
  uint32_t* pixels = nullptr;
  int pitch = 0;
  int width = 0, height = 0;
  uint32_t* row(int y) const { return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixels) + static_cast<ptrdiff_t>(y) * pitch); }
};

// The part of `r` inside the output.
Rect clipToOutput(const OutputPixels& out, Rect r);

void fillOutput(const OutputPixels& out, Rect r, uint32_t rgb);

// The client area `part` (logical pixels) painted where the picture shows it: the picture's top-left
// corner at (at.x, at.y), each logical pixel a block of `scale` x `scale`. Returns the output
// rectangle painted (clipped to the output).
Rect paintPicturePart(const OutputPixels& out, const ClientImage& picture, Rect part, int atX, int atY, int scale);

// `part` (in src's pixels) of a picture shown over `at` (output pixels, inside the output): copied
// where `at` has src's size, else the output pixels it touches reduced from src by area averaging (the
// sharp filter's second step; src is the client enlarged by the whole number above the scale).
// Returns the output rectangle painted; nothing when `at` leaves the output or src is smaller.
Rect paintComposed(const OutputPixels& out, PixelsIn src, Rect at, Rect part);

// A canvas over the output at `at`, stretched (nearest pixel) when `at` has another size, each pixel
// mixed by its alpha. Clipped to the output.
void paintCanvas(const OutputPixels& out, const Canvas& canvas, Rect at);

}  // namespace zorv::platform
