#include "player/graphics/renderer.h"

#include <algorithm>

#include "player/graphics/pixel_math.h"

namespace zorv::player {

namespace {

template <int BlendMode>
inline void put(uint32_t& d, uint32_t colour) {
  if constexpr (BlendMode == kBlendCopy) d = colour;
  if constexpr (BlendMode == kBlendAverage) d = ((d & 0xFEFEFEu) + (colour & 0xFEFEFEu)) >> 1;
  // No saturation: a channel above 255 carries into the next one.
  if constexpr (BlendMode == kBlendAdd) d = d + colour;
}

// Moves a scaled command's start onto the clip edge when it lies before it; the distance, in screen
// pixels, from the start to where its first sample is taken.
inline float clipStart(float& start, float edge) {
  if (start >= edge) return static_cast<float>(static_cast<int32_t>(start)) - start;
  float e = edge - start;
  start = edge;
  return e;
}

template <int BlendMode, bool Transparent>
void scaledRows(const DrawCommand& c, const int32_t* columns, int n, int y, int yEnd, double b, int x, uint32_t* frame) {
  const uint32_t* pal = c.palette;
  for (; y < yEnd; ++y, b += c.db) {
    int32_t row = clampTrunc(b, c.srcTop, c.srcBottom);
    const uint8_t* src = c.pixels + static_cast<int64_t>(row) * c.rowLength;
    uint32_t* dst = frame + static_cast<size_t>(y) * kRowPixels + x;
    for (int i = 0; i < n; ++i) {
      uint8_t p = src[columns[i]];
      if (Transparent && p == 255) continue;
      put<BlendMode>(dst[i], pal[p]);
    }
  }
}

template <int BlendMode, bool Transparent>
void rotatedRow(const DrawCommand& c, const int64_t* spans, int64_t base, int n, uint32_t* dst, bool inside) {
  const uint32_t* pal = c.palette;
  if (inside) {
    const uint8_t* src = c.pixels + base;
    for (int k = 0; k < n; ++k) {
      uint8_t p = src[spans[k]];
      uint32_t d = dst[k];
      put<BlendMode>(d, pal[p]);
      // A select rather than a branch: the rotated walk meets transparent pixels at random.
      dst[k] = Transparent && p == 255 ? dst[k] : d;
    }
    return;
  }
  const uint64_t limit = static_cast<uint64_t>(c.pixelBytes);
  for (int k = 0; k < n; ++k) {
    uint64_t at = static_cast<uint64_t>(base + spans[k]);
    // Offsets the angle's arithmetic carries outside the file are not drawn.
    if (at >= limit) continue;
    uint8_t p = c.pixels[at];
    if (Transparent && p == 255) continue;
    put<BlendMode>(dst[k], pal[p]);
  }
}

template <typename F>
void byBlend(const DrawCommand& c, bool transparent, F&& f) {
  switch (c.blend) {
    case kBlendCopy: transparent ? f.template operator()<kBlendCopy, true>() : f.template operator()<kBlendCopy, false>(); break;
    case kBlendAverage: transparent ? f.template operator()<kBlendAverage, true>() : f.template operator()<kBlendAverage, false>(); break;
    case kBlendAdd: transparent ? f.template operator()<kBlendAdd, true>() : f.template operator()<kBlendAdd, false>(); break;
    default: break;  // other blends draw nothing
  }
}

}  // namespace

void Renderer::setClip(float x1, float y1, float x2, float y2) {
  if constexpr (kLogicalPerPixel == 2) x1 /= 2, y1 /= 2, x2 /= 2, y2 /= 2;
  clip_.left = clampTrunc(x1, 1, kLimitX);
  clip_.top = clampTrunc(y1, 1, kLimitY);
  clip_.right = clampTrunc(x2, 1, kLimitX);
  clip_.bottom = clampTrunc(y2, 1, kLimitY);
  clip_.fl = static_cast<float>(clip_.left), clip_.ft = static_cast<float>(clip_.top);
  clip_.fr = static_cast<float>(clip_.right), clip_.fb = static_cast<float>(clip_.bottom);
}

void Renderer::render(const DrawCommand* head, uint32_t clearColour, uint32_t* frame) {
  std::fill(frame, frame + static_cast<size_t>(kFrameWidth) * kFrameHeight, clearColour);
  setClip(0, 0, static_cast<float>(kLogicalWidth), static_cast<float>(kLogicalHeight));
  for (const DrawCommand* c = head->next; c != nullptr; c = c->next) {
    switch (c->type) {
      case kCmdClip: setClip(c->x0, c->y0, c->x1, c->y1); break;
      case kCmdScaledTransparent:
      case kCmdScaledOpaque: drawScaled(*c, frame); break;
      case kCmdSpans: buildSpans(*c); break;
      case kCmdRotatedTransparent:
      case kCmdRotatedOpaque: drawRotated(*c, frame); break;
      default: break;
    }
  }
}

void Renderer::drawScaled(const DrawCommand& c, uint32_t* frame) {
  const Clip& k = clip_;
  float x0 = c.x0, y0 = c.y0, x1 = c.x1, y1 = c.y1;
  // Written so that NaN drops the command too.
  if (!(x0 < k.fr && y0 < k.fb && x1 > k.fl && y1 > k.ft)) return;
  x1 = std::min(x1, k.fr);
  y1 = std::min(y1, k.fb);
  float e = clipStart(x0, k.fl), e2 = clipStart(y0, k.ft);
  int xStart = static_cast<int32_t>(x0);
  int n = static_cast<int32_t>(x1) - xStart;
  int yStart = static_cast<int32_t>(y0), yEnd = static_cast<int32_t>(y1);
  if (n <= 0 || yStart >= yEnd) return;
  double a = c.a0 + (e + 0.999) * c.da;
  double b = c.b0 + (e2 + 0.999) * c.db;
  for (int i = 0; i < n; ++i, a += c.da) columns_[i] = clampTrunc(a, c.srcLeft, c.srcRight);
  byBlend(c, c.type == kCmdScaledTransparent, [&]<int B, bool T>() {
    scaledRows<B, T>(c, columns_.data(), n, yStart, yEnd, b, xStart, frame);
  });
}

void Renderer::buildSpans(const DrawCommand& c) {
  // The table is filled as far as the rows of the cell's parts need it: the entries are the same,
  // made by the same additions in the same order, and a small cell does not pay for all W.
  spanA_ = spanB_ = 0.001f;
  spanDa_ = c.da, spanDb_ = c.db;
  spanRowLength_ = c.rowLength;
  spansBuilt_ = 0;
}

void Renderer::extendSpans(int n) {
  for (int i = spansBuilt_; i < n; ++i, spanA_ += spanDa_, spanB_ += spanDb_) {
    int64_t o = static_cast<int64_t>(truncSafe(spanA_)) + static_cast<int64_t>(truncSafe(spanB_)) * spanRowLength_;
    spans_[i] = o;
    // The smallest and largest offset among the first i + 1, so a row can be checked against its
    // file once instead of at every pixel.
    spanLow_[i] = i == 0 ? o : std::min(spanLow_[i - 1], o);
    spanHigh_[i] = i == 0 ? o : std::max(spanHigh_[i - 1], o);
  }
  spansBuilt_ = std::max(spansBuilt_, n);
}

void Renderer::drawRotated(const DrawCommand& c, uint32_t* frame) {
  const Clip& k = clip_;
  int top = 9999, bottom = 0;
  struct End {
    float x, y, a, b;
  };
  const float a0 = static_cast<float>(c.a0), b0 = static_cast<float>(c.b0);
  const End p0{c.x0, c.y0, a0, b0}, p1{c.x1, c.y1, c.a1, b0}, p3{c.x3, c.y3, c.a1, c.b1}, p2{c.x2, c.y2, a0, c.b1};
  const End edges[4][2] = {{p0, p1}, {p1, p3}, {p3, p2}, {p2, p0}};
  for (const auto& edge : edges) {
    const End& u = edge[0].y <= edge[1].y ? edge[0] : edge[1];
    const End& v = edge[0].y <= edge[1].y ? edge[1] : edge[0];
    int first = std::max(truncSafe(u.y), k.top), last = std::min(truncSafe(v.y), k.bottom);
    if (first >= last) continue;
    top = std::min(top, first);
    bottom = std::max(bottom, last);
    float dy = v.y - u.y;
    for (int r = first; r < last; ++r) {
      float t = (static_cast<float>(r + 1) - u.y) / dy;
      auto& s = rows_[r];
      s[1] = s[0];
      s[0] = {u.x + t * (v.x - u.x), u.a + t * (v.a - u.a), u.b + t * (v.b - u.b)};
    }
  }
  for (int r = top; r < bottom; ++r) {
    const auto& s = rows_[r];
    const Sample& left = s[0].x <= s[1].x ? s[0] : s[1];
    const Sample& right = s[0].x <= s[1].x ? s[1] : s[0];
    int xl = std::max(truncSafe(left.x), k.left), xr = std::min(truncSafe(right.x), k.right);
    if (!(xl < k.right && xr >= k.left) || xr <= xl) continue;
    float e = static_cast<float>(xl) + 0.999f - left.x;
    float a = left.a + e * c.da, b = left.b + e * c.db;
    int64_t base = static_cast<int64_t>(truncSafe(a)) + static_cast<int64_t>(truncSafe(b)) * c.rowLength;
    uint32_t* dst = frame + static_cast<size_t>(r) * kRowPixels + xl;
    int n = xr - xl;
    if (n > spansBuilt_) extendSpans(n);
    bool inside = base + spanLow_[n - 1] >= 0 && base + spanHigh_[n - 1] < c.pixelBytes;
    byBlend(c, c.type == kCmdRotatedTransparent, [&]<int B, bool T>() {
      rotatedRow<B, T>(c, spans_.data(), base, n, dst, inside);
    });
  }
}

}  // namespace zorv::player
