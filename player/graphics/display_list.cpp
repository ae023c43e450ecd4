/*
 * Builds chains of draw commands in two buffers, so that one can be drawn while the other is
 * filled. Between beginList and endList, fileClip and drawCell take slots from newCommand, which
 * hangs them in buckets by priority; endList joins the buckets into one chain starting at slot 0.
 * takeComplete and finished bracket the drawing of a list. A buffer's state is 1 while it is
 * filled, 2 when complete, 3 while drawn, 4 when drawn, and 0 when it holds nothing to show.
 */
#include "player/graphics/display_list.h"

#include "player/graphics/sine_table.h"
#include "player/host/frame_size.h"

namespace zorv::player {

namespace {

// One axis of an unrotated part: the screen span [lo, hi] it covers from `origin`, and `src`, the source
// coordinate sampled at `lo`. A negative scale mirrors the part, so sampling starts just inside its
// far edge.
void scaledSpan(float origin, float scale, int16_t size, float& lo, float& hi, double& src) {
  if (scale > 0) {
    lo = origin;
    hi = origin + scale * size;
  } else {
    hi = origin;
    lo = origin + scale * size;
    // With origin 100, scale -2 and size 10 the span is 80 to 100, and sampling starts at 9.999
    // for a source starting at 0. Without the small step back it would start at 10, one column
    // outside the part.
    src = src + size - 0.001;
  }
}

}  // namespace

void DisplayList::reset() {
  state_.fill(0);
  chosen_ = 0;
  drawing_ = -1;
  // Counts as full, so commands filed before the first beginList land in sink_.
  count_ = kListCommands;
  head_.fill(nullptr);
  tail_.fill(nullptr);
}

void DisplayList::beginList() {
  head_.fill(nullptr);
  tail_.fill(nullptr);
  count_ = 1;
  int pick = -1;
  for (int i = 0; i < 2; ++i)
    if (state_[i] == 4) pick = i;
  // When one list is being drawn and the other is complete but not yet taken, neither search finds
  // a buffer; chosen_ then stays, and the untaken list is built over.
  if (pick < 0)
    for (int i = 0; i < 2; ++i)
      if (state_[i] == 0) pick = pick < 0 ? i : pick;
  if (pick >= 0) chosen_ = pick;
  state_[chosen_] = 1;
}

DrawCommand* DisplayList::newCommand(int32_t priority) {
  if (count_ >= kListCommands) return &sink_;
  DrawCommand* c = &buffers_[chosen_][count_++];
  uint32_t bucket = static_cast<uint32_t>(priority) & (kBuckets - 1);
  // New commands go in front: A and B at priority 5, then C at 2, are chained as B, A, C. Only
  // next is set here, so the caller must fill every field its command type needs.
  c->next = head_[bucket];
  head_[bucket] = c;
  if (tail_[bucket] == nullptr) tail_[bucket] = c;
  return c;
}

void DisplayList::endList() {
  DrawCommand* last = &buffers_[chosen_][0];
  for (int b = kBuckets - 1; b >= 0; --b) {
    if (head_[b] == nullptr) continue;
    last->next = head_[b];
    last = tail_[b];
  }
  last->next = nullptr;
  // An older complete list that was not taken is dropped, so takeComplete has at most one to find.
  for (int i = 0; i < 2; ++i)
    if (i != chosen_ && state_[i] == 2) state_[i] = 0;
  state_[chosen_] = 2;
}

DrawCommand* DisplayList::takeComplete() {
  for (int i = 0; i < 2; ++i)
    if (state_[i] == 2) {
      state_[i] = 3;
      drawing_ = i;
      return &buffers_[i][0];
    }
  return nullptr;
}

void DisplayList::finished() {
  if (drawing_ >= 0) state_[drawing_] = 4;
  drawing_ = -1;
}

void DisplayList::fileClip(int32_t priority, float x1, float y1, float x2, float y2) {
  DrawCommand* c = newCommand(priority);
  c->type = kCmdClip;
  c->x0 = x1, c->y0 = y1, c->x1 = x2, c->y1 = y2;
}

void DisplayList::drawCell(const CellDraw& d) {
  if (!drawTick_) return;
  float x = d.x, y = d.y, sx = d.sx, sy = d.sy;
  if constexpr (kLogicalPerPixel == 2) x /= 2, y /= 2, sx /= 2, sy /= 2;
  ResolvedCell cell;
  switch (cgs_.resolve(d.cell, cell)) {
    case CellStatus::Unloaded: return cgs_.reportUnloaded(d.cell);
    case CellStatus::Broken: return cgs_.reportBroken(d.cell);
    case CellStatus::Ok: break;
  }
  // Flags of 0x305 start 5 * 16 = 80 entries into the palette and select blend 3.
  const uint32_t* palette = (d.palette != nullptr ? d.palette : cell.palette) + 16 * (d.flags & 0xFF);
  int32_t blend = static_cast<int32_t>((d.flags >> 8) & 15);
  if (d.flags & kFlagMirrorX) sx = -sx;
  if (d.flags & kFlagMirrorY) sy = -sy;

  auto fill = [&](DrawCommand* c, int32_t type, const CellPart& p) {
    c->type = type;
    c->blend = blend;
    c->palette = palette;
    c->pixels = cell.pixels;
    c->rowLength = cell.rowLength;
    c->srcLeft = p.a, c->srcTop = p.b, c->srcRight = p.a + p.w - 1, c->srcBottom = p.b + p.h - 1;
    c->pixelBytes = cell.pixelBytes;
  };
  static const std::string kTypeError = "cell type error";

  if (d.angle == 0.0f) {
    for (int i = 0; i < cell.partCount; ++i) {
      CellPart p = cell.part(i);
      float x0, x1, y0, y1;
      double a0 = p.a, b0 = p.b;
      scaledSpan((p.dx + d.ox) * sx + x, sx, p.w, x0, x1, a0);
      scaledSpan((p.dy + d.oy) * sy + y, sy, p.h, y0, y1, b0);
      float da = sx != 0 ? 1.0f / sx : 1.0f, db = sy != 0 ? 1.0f / sy : 1.0f;
      // Written as a negated test so that a NaN coordinate also skips the part.
      if (!(x0 < kLimitX && y0 < kLimitY && x1 > 1 && y1 > 1)) continue;
      // Ends the whole cell, unlike the rotated case below; parts already filed stay in the list.
      if (p.type != 1 && p.type != 2) return errors_.sequenceError(kTypeError);
      if (full()) return;
      if (p.w == 0 || p.h == 0) continue;  // covers no pixel
      DrawCommand* c = newCommand(d.priority);
      fill(c, p.type == 1 ? kCmdScaledTransparent : kCmdScaledOpaque, p);
      c->x0 = x0, c->y0 = y0, c->x1 = x1, c->y1 = y1, c->x2 = p.w, c->y2 = p.h;
      c->a0 = a0, c->b0 = b0, c->da = da, c->db = db;
    }
    return;
  }

  float s = sine(d.angle), co = cosine(d.angle);
  // The source step for one pixel to the right, from the inverse of the rotation and scale: with s
  // = 0 and co = 1 only a moves, by 1 / sx, and with s = 1 and co = 0 only b moves, by -1 / sy.
  float da = co / sx, db = -s / sy;
  for (int i = 0; i < cell.partCount; ++i) {
    CellPart p = cell.part(i);
    if (p.type != 1 && p.type != 2) {
      // The part is dropped; the rest of the cell is drawn.
      errors_.sequenceError(kTypeError);
      continue;
    }
    if (full()) return;
    if (p.w == 0 || p.h == 0) continue;
    float px = (p.dx + d.ox) * sx, py = (p.dy + d.oy) * sy;
    DrawCommand* c = newCommand(d.priority);
    fill(c, p.type == 1 ? kCmdRotatedTransparent : kCmdRotatedOpaque, p);
    c->x0 = px * co - py * s + x;
    c->y0 = px * s + py * co + y;
    c->a0 = p.a, c->b0 = p.b, c->a1 = p.a + p.w - 0.001f, c->b1 = p.b + p.h - 0.001f;
    c->da = da, c->db = db;
    // The part's width and height as rotated edge vectors; corner 3 is reached by adding both to
    // corner 0.
    float wx = p.w * sx * co, wy = p.w * sx * s, hx = -p.h * sy * s, hy = p.h * sy * co;
    c->x1 = c->x0 + wx, c->y1 = c->y0 + wy;
    c->x2 = c->x0 + hx, c->y2 = c->y0 + hy;
    c->x3 = c->x1 + hx, c->y3 = c->y1 + hy;
  }
  if (full()) return;
  // Filed after the parts at the same priority, so in the chain it comes ahead of them.
  DrawCommand* c = newCommand(d.priority);
  c->type = kCmdSpans;
  c->da = da, c->db = db;
  c->rowLength = cell.rowLength;
}

}  // namespace zorv::player
