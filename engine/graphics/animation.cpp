// Cell animation of sprites and standing pictures, advanced by every wait of the engine.
#include <algorithm>
#include <cstdint>

#include "engine/core/engine.h"
#include "engine/graphics/effects.h"
#include "engine/graphics/layers.h"

namespace zorv::engine {

// Moves a picture on by at most one cell and returns true only when it did, so the caller redraws
// only then. The elapsed time is an unsigned difference, which stays right when the clock wraps
// past zero.
bool advanceCell(Surface& s, uint32_t now) {
  const bool listed = s.cellTime == -1 && static_cast<size_t>(s.cell) < s.cellTimes.size();
  const uint32_t shown = static_cast<uint32_t>(listed ? s.cellTimes[s.cell] : s.cellTime);
  if (now - s.animStart <= shown) return false;
  s.cell += s.animDir;
  if (s.cell < 0 || s.cell >= s.cells) {
    switch (s.loopMode) {
      // Holds the last cell and leaves animStart alone, so later ticks end here again without a
      // redraw.
      case 1:
        s.cell = s.cells - 1;
        return false;
      // Turns round without showing the end cell twice: with 4 cells and a step of 1, going from 3
      // to 4 flips the step to -1 and lands on 2.
      case 2:
        s.animDir = -s.animDir;
        s.cell += 2 * s.animDir;
        break;
      default: s.cell = 0; break;
    }
    // Only a cell already outside the picture could land outside it here: take it back to the first.
    if (s.cell < 0 || s.cell >= s.cells) s.cell = 0;
  }
  // Counted from now rather than from when the cell was due, so a late tick does not make the
  // following cells race to catch up.
  s.animStart = now;
  return true;
}

// Keeps the first count entries ascending and without duplicates, which the binary search relies
// on. As each entry is a distinct number below slots.size(), an insertion always has room.
void AnimationList::note(int slot, bool animates) {
  if (slot < 0 || slot >= static_cast<int>(slots.size())) return;
  uint16_t* end = slots.data() + count;
  uint16_t* at = std::lower_bound(slots.data(), end, static_cast<uint16_t>(slot));
  const bool listed = at != end && *at == slot;
  if (animates == listed) return;
  if (animates) {
    std::copy_backward(at, end, end + 1);
    *at = static_cast<uint16_t>(slot);
    ++count;
  } else {
    std::copy(at + 1, end, at);
    --count;
  }
}

namespace {

// The picture of a listed slot and where it stands; nullptr when it is not shown now.
struct Shown {
  Surface* surface = nullptr;
  int32_t x = 0, y = 0;
};

Shown shownAt(GraphicsState& g, int slot) {
  if (slot < AnimationList::kStandBase) {
    SpriteSlot& sp = g.sprites.edit(static_cast<size_t>(slot));
    if (sp.name.empty() || !sp.visible) return {};
    return {&sp.surface, sp.x, sp.y};
  }
  StandSlot& st = g.stands.edit(static_cast<size_t>(slot - AnimationList::kStandBase));
  if (st.name.empty()) return {};
  return {&st.surface, st.x, st.y};
}

// Visibility is not asked here: a hidden sprite stays listed and shownAt passes over it until it
// is shown again.
bool animates(GraphicsState& g, int slot) {
  if (slot < AnimationList::kStandBase) {
    const SpriteSlot& sp = g.sprites.edit(static_cast<size_t>(slot));
    return !sp.name.empty() && sp.surface.cells > 1;
  }
  const StandSlot& st = g.stands[static_cast<size_t>(slot - AnimationList::kStandBase)];
  return !st.name.empty() && st.surface.cells > 1;
}

}  // namespace

void noteAnimation(Engine& e, int slot) {
  if (slot < 0 || slot >= AnimationList::kStandBase + kStandCount) return;
  e.graphics.animated.note(slot, animates(e.graphics, slot));
}

// Going through the slots in ascending order makes each insertion an append.
void listAnimations(Engine& e) {
  e.graphics.animated.clear();
  for (int slot = 0; slot < AnimationList::kStandBase + kStandCount; ++slot) noteAnimation(e, slot);
}

void animateTick(Engine& e) {
  GraphicsState& g = e.graphics;
  if (g.animated.count == 0) return;
  const uint32_t now = e.platform.clock().now();
  constexpr platform::KindSet kInput = platform::kAllKinds & ~platform::kindBit(platform::MsgKind::Timer);
  bool changed = false;
  // When input cuts the loop short, pictures already advanced are still drawn below; the others
  // keep their animStart and remain due at the next tick.
  for (int i = 0; i < g.animated.count; ++i) {
    const Shown p = shownAt(g, g.animated.slots[static_cast<size_t>(i)]);
    if (!p.surface || p.surface->cells <= 1) continue;
    // Input waiting ends the tick at once, so that it is handled without delay.
    if (e.platform.queue().pending(kInput)) break;
    if (advanceCell(*p.surface, now)) {
      markPicture(e, *p.surface, p.x, p.y);
      changed = true;
    }
  }
  if (!changed) return;
  compose(e, g.dirtyRect);
  runEffect(e, 1, 0, "", g.dirtyRect);
}

uint32_t nextAnimationDue(Engine& e) {
  GraphicsState& g = e.graphics;
  if (g.animated.count == 0) return UINT32_MAX;
  const uint32_t now = e.platform.clock().now();
  uint32_t soonest = UINT32_MAX;
  for (int i = 0; i < g.animated.count; ++i) {
    const Shown p = shownAt(g, g.animated.slots[static_cast<size_t>(i)]);
    if (!p.surface) continue;
    const Surface& s = *p.surface;
    // A run that has stopped on its last cell would otherwise count as overdue forever.
    if (s.cells <= 1 || (s.loopMode == 1 && s.cell == s.cells - 1)) continue;
    const bool listed = s.cellTime == -1 && static_cast<size_t>(s.cell) < s.cellTimes.size();
    const uint32_t shown = static_cast<uint32_t>(std::max(0, listed ? s.cellTimes[s.cell] : s.cellTime));
    const uint32_t since = now - s.animStart;
    // The extra 1 matches the strict comparison in advanceCell: for a cell shown 100, 40 elapsed
    // gives 61, and exactly 100 still gives 1.
    soonest = std::min(soonest, since > shown ? 0u : shown + 1 - since);
  }
  return soonest;
}

}  // namespace zorv::engine
