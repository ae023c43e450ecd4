/*
 * Scales pixel pictures with integer arithmetic, by repeating pixels into blocks or by averaging
 * areas. scaleSharp chains the two when the sizes are not one whole multiple apart: enlarge past
 * the target, then reduce to it. ScaledClient keeps a composed picture at a whole factor, fed by
 * 1x parts, which wait as one pending rectangle, and by parts already drawn at that factor. The
 * pending rectangle has to be settled before the composed pixels are read or partly overwritten,
 * so those paths go through flush.
 */
#include "platform/scale_filter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zorv::platform {

namespace {

// Where a length of `from` pixels meets one of `to` pixels (from >= to): output pixel x covers
// [x * from, (x + 1) * from) and input pixel i covers [i * to, (i + 1) * to), in units of 1/(from * to)
// of the whole length. The weights of one output pixel add up to `from`.
struct AxisTaps {
  std::vector<int> first;    // per output pixel: its first input pixel
  std::vector<int> count;    // how many input pixels it covers
  std::vector<int> weights;  // `taps` per output pixel
  int taps;                  // the most input pixels a footprint of from/to pixels can touch

  // From 5 pixels to 2, output 0 covers units 0 to 5 and gets weights 2, 2, 1 from inputs 0 to 2;
  // output 1 gets 1, 2, 2 from inputs 2 to 4. Input 2 is shared, and each set adds up to 5.
  AxisTaps(int from, int to) : first(to), count(to), taps((from + to - 1) / to + 1) {
    weights.assign(static_cast<size_t>(to) * taps, 0);
    for (int x = 0; x < to; ++x) {
      const int64_t lo = int64_t{x} * from, hi = int64_t{x + 1} * from;
      const int i0 = static_cast<int>(lo / to);
      const int i1 = static_cast<int>(std::min<int64_t>((hi + to - 1) / to, from));  // one past the last
      first[x] = i0;
      count[x] = std::min(i1 - i0, taps);
      for (int i = i0; i < i0 + count[x]; ++i) {
        const int64_t a = std::max<int64_t>(lo, int64_t{i} * to), b = std::min<int64_t>(hi, int64_t{i + 1} * to);
        weights[static_cast<size_t>(x) * taps + (i - i0)] = static_cast<int>(b - a);
      }
    }
  }
};

// The output pixels whose footprint touches input pixels [a, b).
void touched(int a, int b, int from, int to, int& x0, int& x1) {
  // Rounds the start down and the end up, so partly touched outputs count. From 5 to 2, input [2,
  // 3) gives 4/5 = 0 and (6 + 4)/5 = 2: both outputs.
  x0 = static_cast<int>(int64_t{a} * to / from);
  x1 = static_cast<int>(std::min<int64_t>((int64_t{b} * to + from - 1) / from, to));
}

// Cuts part in place and returns false when nothing is left; part may then have a negative size,
// so callers must stop there.
bool clipPart(Rect& part, int width, int height) {
  const int x0 = std::max(part.x, 0), y0 = std::max(part.y, 0);
  const int x1 = std::min(part.x + part.w, width), y1 = std::min(part.y + part.h, height);
  part = {x0, y0, x1 - x0, y1 - y0};
  return part.w > 0 && part.h > 0;
}

}  // namespace

int wholeScaleFor(double scale) {
  if (!(scale > 1.0)) return 1;  // also NaN
  const double whole = std::round(scale);
  // Absorbs floating-point noise: 2.0000001 gives 2, where rounding up would give 3.
  if (std::fabs(scale - whole) < 1e-6) return static_cast<int>(whole);
  // 1.5 becomes 2. The limit applies before the cast, so an infinite scale, which fails the test
  // above because its difference is NaN, yields 64 and not an unrepresentable int.
  return static_cast<int>(std::min(std::ceil(scale), 64.0));
}

int scaledLength(int length, double scale) { return static_cast<int>(std::lround(length * scale)); }

Rect enlargeNearest(PixelsIn src, PixelsOut dst, int factor, Rect part) {
  if (factor < 1 || !clipPart(part, src.width, src.height)) return {};
  Rect out{part.x * factor, part.y * factor, part.w * factor, part.h * factor};
  if (!clipPart(out, dst.width, dst.height)) return {};
  const int x1 = out.x + out.w;
  for (int y = out.y; y < out.y + out.h; ++y) {
    uint32_t* d = dst.row(y);
    if (y % factor != 0 && y > out.y) {
      std::copy_n(dst.row(y - 1) + out.x, out.w, d + out.x);  // the row above came from the same one
      continue;
    }
    // out.x is a whole number of blocks in: only the right edge (dst's) may cut a block.
    const uint32_t* s = src.row(y / factor) + out.x / factor;
    int x = out.x;
    // Whole blocks first; the loop after this fills what the right edge leaves. With factor 3 and
    // columns 6 to 10, one block fills 6 to 8 and the next source pixel only 9 and 10.
    for (; x + factor <= x1; ++s)
      for (int i = 0; i < factor; ++i) d[x++] = *s & 0x00FFFFFFu;
    for (; x < x1; ++x) d[x] = *s & 0x00FFFFFFu;
  }
  return out;
}

// Each touched output pixel is summed afresh from its full footprint, including source pixels
// outside part, so src must hold the whole current picture. A partial update then gives the same
// bytes as a full pass.
Rect reduceArea(PixelsIn src, PixelsOut dst, Rect part) {
  if (dst.width <= 0 || dst.height <= 0 || src.width < dst.width || src.height < dst.height) return {};
  if (!clipPart(part, src.width, src.height)) return {};
  int x0, x1, y0, y1;
  touched(part.x, part.x + part.w, src.width, dst.width, x0, x1);
  touched(part.y, part.y + part.h, src.height, dst.height, y0, y1);
  const AxisTaps across(src.width, dst.width), down(src.height, dst.height);
  // Row weights add up to src.width and column weights to src.height, so the products for one
  // output pixel add up to this divisor.
  const uint64_t total = uint64_t(src.width) * uint64_t(src.height);
  std::vector<uint64_t> sums(static_cast<size_t>(x1 - x0) * 3);
  for (int y = y0; y < y1; ++y) {
    std::fill(sums.begin(), sums.end(), 0);
    for (int j = 0; j < down.count[y]; ++j) {
      const uint64_t wy = static_cast<uint64_t>(down.weights[static_cast<size_t>(y) * down.taps + j]);
      const uint32_t* s = src.row(down.first[y] + j);
      for (int x = x0; x < x1; ++x) {
        uint64_t r = 0, g = 0, b = 0;
        const int* w = &across.weights[static_cast<size_t>(x) * across.taps];
        for (int i = 0; i < across.count[x]; ++i) {
          const uint32_t p = s[across.first[x] + i];
          r += uint64_t((p >> 16) & 0xFF) * w[i];
          g += uint64_t((p >> 8) & 0xFF) * w[i];
          b += uint64_t(p & 0xFF) * w[i];
        }
        uint64_t* acc = &sums[static_cast<size_t>(x - x0) * 3];
        acc[0] += r * wy, acc[1] += g * wy, acc[2] += b * wy;
      }
    }
    uint32_t* d = dst.row(y);
    for (int x = x0; x < x1; ++x) {
      const uint64_t* acc = &sums[static_cast<size_t>(x - x0) * 3];
      // Adding half the divisor rounds to nearest. A uniform 255 sums to 255 * total and comes
      // back as exactly 255, so no channel spills into its neighbour.
      auto mean = [&](uint64_t v) { return static_cast<uint32_t>((v + total / 2) / total); };
      d[x] = mean(acc[0]) << 16 | mean(acc[1]) << 8 | mean(acc[2]);
    }
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

void scaleSharp(PixelsIn src, PixelsOut dst) {
  if (src.width <= 0 || src.height <= 0 || dst.width <= 0 || dst.height <= 0) return;
  const Rect whole{0, 0, src.width, src.height};
  if (dst.width % src.width == 0 && dst.height % src.height == 0 && dst.width / src.width == dst.height / src.height) {
    enlargeNearest(src, dst, dst.width / src.width, whole);
    return;
  }
  // The larger of both axes' rounded-up ratios, so the enlarged picture is never smaller than dst,
  // as reduceArea requires. 640x480 to 960x720 gives 2; to 1920x960 the ratios 3 and 2 differ, so
  // it takes 3 and reduces the height.
  const int k = std::max({(dst.width + src.width - 1) / src.width, (dst.height + src.height - 1) / src.height, 1});
  std::vector<uint32_t> big(static_cast<size_t>(src.width) * k * static_cast<size_t>(src.height) * k);
  const PixelsOut enlarged{big.data(), src.width * k, src.height * k, src.width * k};
  enlargeNearest(src, enlarged, k, whole);
  reduceArea(enlarged, dst, {0, 0, enlarged.width, enlarged.height});
}

// width() and height() read factor_, so factor_ must stay declared before pixels_.
ScaledClient::ScaledClient(double scale)
    : scale_(scale), factor_(wholeScaleFor(scale)), pixels_(static_cast<size_t>(width()) * height(), 0) {}

namespace {

bool inside(Rect a, Rect b) { return a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h; }

// The bounding rectangle of both. Without the early returns an empty rectangle at 0,0 would
// stretch the result to the origin.
Rect unite(Rect a, Rect b) {
  if (a.w <= 0 || a.h <= 0) return b;
  if (b.w <= 0 || b.h <= 0) return a;
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}

}  // namespace

// Keeps only the client's address and reads its pixels at the flush, so the image must outlive the
// pending part.
void ScaledClient::enlargeFrom(const ClientImage& client, Rect part) {
  // The pending part belongs to the previous image and must be enlarged from it before the pointer
  // changes.
  if (client_ != &client) flush();
  client_ = &client;
  if (clipPart(part, kClientWidth, kClientHeight)) pending_ = unite(pending_, part);
}

void ScaledClient::flush() const {
  if (!client_ || pending_.w <= 0 || pending_.h <= 0) return;
  const PixelsIn from{client_->data(), kClientWidth, kClientHeight, kClientWidth};
  enlargeNearest(from, {pixels_.data(), width(), height(), width()}, factor_, pending_);
  pending_ = {};
}

Rect ScaledClient::blitScaled24(const uint8_t* bits, int width, int height, int stride, int factor, Rect part) {
  if (factor != factor_ || width != this->width() || height != this->height() || !clipPart(part, kClientWidth, kClientHeight))
    return {};
  // This must precede the flush, which would otherwise enlarge pixels about to be overwritten. A
  // pending part reaching outside is flushed first, since enlarging it later would cover the new
  // pixels.
  if (inside(pending_, part)) pending_ = {};  // replaced whole
  flush();
  const int x0 = part.x * factor, pixels = part.w * factor;
  for (int y = part.y * factor; y < (part.y + part.h) * factor; ++y) {
    // Row 0 of a bottom-up picture is its last row in memory.
    const uint8_t* s = bits + static_cast<ptrdiff_t>(height - 1 - y) * stride + x0 * 3;
    convertBgrRow(s, pixels_.data() + static_cast<size_t>(y) * width + x0, pixels, width - x0);
  }
  // In 1x client pixels, not enlarged ones.
  return part;
}

std::vector<uint32_t> ScaledClient::shown(int& width, int& height) const {
  flush();
  width = scaledLength(kClientWidth, scale_);
  height = scaledLength(kClientHeight, scale_);
  // At a whole scale the composed picture already has this size and is copied out. At 1.5 the
  // factor is 2, so 1280x960 is reduced to 960x720.
  if (width == this->width() && height == this->height()) return pixels_;
  std::vector<uint32_t> out(static_cast<size_t>(width) * height);
  reduceArea(composed(), {out.data(), width, height, width}, {0, 0, this->width(), this->height()});
  return out;
}

}  // namespace zorv::platform
