/*
 * Paints into pixel memory that the caller owns and describes with OutputPixels. Each painter
 * first cuts its target to the output, or in paintComposed refuses one that leaves it, so the
 * loops write without bounds checks of their own. The picture painters return the rectangle they
 * touched, empty when nothing was painted. paintCanvas blends with the pixels already there, so it
 * has to follow the picture, and a second pass over the same pixels blends again.
 */
#include "platform/sdl/output_painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zorv::platform {

namespace {

// Rectangles that merely touch count as apart: x ranges 0..10 and 10..20 give x1 == x0 and so the
// empty Rect.
Rect intersect(Rect a, Rect b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  if (x1 <= x0 || y1 <= y0) return {};
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

// The two weights add up to 255 and the 127 rounds to nearest: 200 over 100 at alpha 64 gives
// (12800 + 19100 + 127) / 255 = 125. The top byte stays 0.
uint32_t mix(uint32_t over, uint32_t under, uint32_t alpha) {
  const uint32_t keep = 255 - alpha;
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t c = (((over >> shift) & 0xFF) * alpha + ((under >> shift) & 0xFF) * keep + 127) / 255;
    out |= c << shift;
  }
  return out;
}

}  // namespace

Rect clipToOutput(const OutputPixels& out, Rect r) { return intersect(r, Rect{0, 0, out.width, out.height}); }

void fillOutput(const OutputPixels& out, Rect r, uint32_t rgb) {
  r = clipToOutput(out, r);
  for (int y = r.y; y < r.y + r.h; ++y) std::fill_n(out.row(y) + r.x, r.w, rgb & 0xFFFFFFu);
}

Rect paintPicturePart(const OutputPixels& out, const ClientImage& picture, Rect part, int atX, int atY, int scale) {
  scale = std::max(scale, 1);
  part = intersect(part, Rect{0, 0, kClientWidth, kClientHeight});
  if (part.w <= 0) return {};
  const Rect painted = clipToOutput(out, Rect{atX + part.x * scale, atY + part.y * scale, part.w * scale, part.h * scale});
  if (painted.w <= 0) return {};
  // Each output row is painted once per picture row; the other rows of its blocks are copies.
  const int x0 = painted.x, x1 = painted.x + painted.w;
  for (int y = painted.y; y < painted.y + painted.h;) {
    // Clipping keeps y at or below atY, so the division never sees a negative number. With atY =
    // -4 and scale 3, y = 0 gives sy = 1 and blockEnd = 2: a block cut by the top edge.
    const int sy = (y - atY) / scale;
    const int blockEnd = std::min(atY + (sy + 1) * scale, painted.y + painted.h);
    const uint32_t* s = picture.data() + static_cast<size_t>(sy) * kClientWidth;
    uint32_t* d = out.row(y);
    int sx = (x0 - atX) / scale;
    int left = atX + (sx + 1) * scale - x0;  // output pixels still to come from picture pixel sx
    for (int x = x0; x < x1; ++x) {
      d[x] = s[sx] & 0xFFFFFFu;
      if (--left == 0) {
        ++sx;
        left = scale;
      }
    }
    for (int copy = y + 1; copy < blockEnd; ++copy)
      std::memcpy(out.row(copy) + x0, d + x0, static_cast<size_t>(x1 - x0) * sizeof(uint32_t));
    y = blockEnd;
  }
  return painted;
}

Rect paintComposed(const OutputPixels& out, PixelsIn src, Rect at, Rect part) {
  if (at.w <= 0 || at.h <= 0 || at.x < 0 || at.y < 0 || at.x + at.w > out.width || at.y + at.h > out.height) return {};
  // PixelsOut takes its row step in pixels, hence the division of the byte pitch.
  const PixelsOut dst{out.row(at.y) + at.x, at.w, at.h, out.pitch / static_cast<ptrdiff_t>(sizeof(uint32_t))};
  Rect done;
  if (at.w == src.width && at.h == src.height) {
    done = intersect(part, Rect{0, 0, src.width, src.height});
    for (int y = done.y; y < done.y + done.h; ++y) std::copy_n(src.row(y) + done.x, done.w, dst.row(y) + done.x);
  } else {
    done = reduceArea(src, dst, part);
  }
  if (done.w <= 0 || done.h <= 0) return {};
  return Rect{at.x + done.x, at.y + done.y, done.w, done.h};
}

void paintCanvas(const OutputPixels& out, const Canvas& canvas, Rect at) {
  if (canvas.width <= 0 || canvas.height <= 0 || at.w <= 0 || at.h <= 0) return;
  const Rect painted = clipToOutput(out, at);
  for (int y = painted.y; y < painted.y + painted.h; ++y) {
    // Measured from the uncut `at`, so a clipped canvas keeps its place; 64 bits hold the product.
    const int cy = static_cast<int>(static_cast<int64_t>(y - at.y) * canvas.height / at.h);
    uint32_t* d = out.row(y);
    for (int x = painted.x; x < painted.x + painted.w; ++x) {
      const int cx = static_cast<int>(static_cast<int64_t>(x - at.x) * canvas.width / at.w);
      const uint32_t p = canvas.at(cx, cy);
      const uint32_t alpha = p >> 24;
      if (alpha == 255) d[x] = p & 0xFFFFFFu;
      else if (alpha != 0) d[x] = mix(p, d[x], alpha);
    }
  }
}

}  // namespace zorv::platform
