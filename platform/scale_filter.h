// The sharp filter: how the 640x480 picture (or a picture already composed at a whole multiple of
// it) becomes the window's picture at any output size. At a whole scale every pixel becomes a block
// of that many pixels a side. Otherwise the picture is first enlarged with blocks by the next whole
// number above the scale, then reduced to the size by area averaging (a box filter): each output
// pixel is the mean of the enlarged pixels its footprint covers, each weighted by how much of it the
// footprint covers. So edges stay as sharp as the output's pixels allow, and nothing is blurred more
// than by one output pixel.
//
// The arithmetic is exact integers, rounded once per channel, so the two ways of reaching a picture
// at a non-whole scale (the 1x picture through scaleSharp, or a picture composed at the whole number
// above and reduced with reduceArea) give the same bytes wherever they hold the same enlarged pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/window.h"

namespace zorv::platform {

// Pixels 0x00RRGGBB, rows top to bottom, `stride` pixels from a row to the next.
struct PixelsIn {
  const uint32_t* pixels = nullptr;
  int width = 0, height = 0;
  ptrdiff_t stride = 0;
  const uint32_t* row(int y) const { return pixels + y * stride; }
};
struct PixelsOut {
  uint32_t* pixels = nullptr;
  int width = 0, height = 0;
  ptrdiff_t stride = 0;
  uint32_t* row(int y) const { return pixels + y * stride; }
  operator PixelsIn() const { return {pixels, width, height, stride}; }
};

// The scales the output may have: the client shown at 1 to 4 times its size.
constexpr double kMinScale = 1.0;
constexpr double kMaxScale = 4.0;

// The whole number a picture is composed at to be shown at `scale`: the scale itself when it is
// whole (within a millionth), else the next whole number above it; 1 below 1.
int wholeScaleFor(double scale);

// The length of `length` client pixels at `scale`, rounded to the nearest pixel.
int scaledLength(int length, double scale);

// `part` of src (clipped to it) with every pixel a factor x factor block at factor times its place in
// dst (clipped to dst). Returns the dst rectangle written.
Rect enlargeNearest(PixelsIn src, PixelsOut dst, int factor, Rect part);

// dst from src, which is at least as large on both axes, by area averaging (see above). `part` is the
// part of src that changed; the dst pixels whose footprint touches it are computed again. Returns
// the dst rectangle written.
Rect reduceArea(PixelsIn src, PixelsOut dst, Rect part);

// The whole of dst from the whole of src through the sharp filter: blocks when dst is a whole
// multiple of src on both axes, else blocks at the next whole number above and reduceArea.
void scaleSharp(PixelsIn src, PixelsOut dst);

// What a window shows at a scale above 1, kept by its presents: the client composed at the whole
// factor for the scale (the 1x presents enlarged into it, the scaled presents copied in), and the
// picture at the scale itself made from that on demand.
class ScaledClient {
 public:
  explicit ScaledClient(double scale);
  double scale() const { return scale_; }
  int factor() const { return factor_; }
  int width() const { return kClientWidth * factor_; }
  int height() const { return kClientHeight * factor_; }

  // A part of the 1x client changed: the same part, enlarged.
  void enlargeFrom(const ClientImage& client, Rect part);
  // Window::presentScaled24's picture; a factor other than factor() changes nothing. Returns the
  // client part copied.
  Rect blitScaled24(const uint8_t* bits, int width, int height, int stride, int factor, Rect part);

  // The picture at factor(), pixels 0x00RRGGBB top down.
  PixelsIn composed() const {
    flush();
    return {pixels_.data(), width(), height(), width()};
  }
  // The picture at scale(): scaledLength() of the client on each axis, composed() reduced by area
  // averaging when the scale is not whole.
  std::vector<uint32_t> shown(int& width, int& height) const;

 private:
  // A 1x present is enlarged only when it is looked at or partly covered: the scaled present that
  // follows the 1x one of the same part replaces it whole, so it is mostly never enlarged at all.
  void flush() const;

  double scale_;
  int factor_;
  mutable std::vector<uint32_t> pixels_;
  const ClientImage* client_ = nullptr;
  mutable Rect pending_;  // client pixels presented at 1x and not enlarged yet
};

}  // namespace zorv::platform
