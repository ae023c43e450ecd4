// Cell animation of sprites and standing pictures, advanced by every wait of the engine.
#include <algorithm>
#include <cstdint>

#include "engine/core/engine.h"
#include "engine/graphics/effects.h"
#include "engine/graphics/layers.h"

namespace zorv::engine {

bool advanceCell(Surface& s, uint32_t now) {
  const bool listed = s.cellTime == -1 && static_cast<size_t>(s.cell) < s.cellTimes.size();
  const uint32_t shown = static_cast<uint32_t>(listed ? s.cellTimes[s.cell] : s.cellTime);
  if (now - s.animStart <= shown) return false;
  s.cell += s.animDir;
  if (s.cell < 0 || s.cell >= s.cells) {
    switch (s.loopMode) {
      case 1:
        s.cell = s.cells - 1;
        return false;
      case 2:
        s.animDir = -s.animDir;
        s.cell += 2 * s.animDir;
        break;
      default: s.cell = 0; break;
    }
    // Only a cell already outside the picture could land outside it here: take it back to the first.
    if (s.cell < 0 || s.cell >= s.cells) s.cell = 0;
  }
  s.animStart = now;
  return true;
}

void animateTick(Engine& e) {
  GraphicsState& g = e.graphics;
  const uint32_t now = e.platform.clock().now();
  constexpr platform::KindSet kInput = platform::kAllKinds & ~platform::kindBit(platform::MsgKind::Timer);
  bool changed = false;
  auto tick = [&](Surface& s, int32_t x, int32_t y) {
    if (s.cells <= 1) return true;
    // Input waiting ends the tick at once, so that it is handled without delay.
    if (e.platform.queue().pending(kInput)) return false;
    if (advanceCell(s, now)) {
      markPicture(e, s, x, y);
      changed = true;
    }
    return true;
  };
  bool go = true;
  for (SpriteSlot& sp : g.sprites)
    if (go && !sp.name.empty() && sp.visible) go = tick(sp.surface, sp.x, sp.y);
  for (StandSlot& st : g.stands)
    if (go && !st.name.empty()) go = tick(st.surface, st.x, st.y);
  if (!changed) return;
  compose(e, g.dirtyRect);
  runEffect(e, 1, 0, "", g.dirtyRect);
}

uint32_t nextAnimationDue(Engine& e) {
  GraphicsState& g = e.graphics;
  const uint32_t now = e.platform.clock().now();
  uint32_t soonest = UINT32_MAX;
  auto consider = [&](const Surface& s) {
    if (s.cells <= 1 || (s.loopMode == 1 && s.cell == s.cells - 1)) return;
    const bool listed = s.cellTime == -1 && static_cast<size_t>(s.cell) < s.cellTimes.size();
    const uint32_t shown = static_cast<uint32_t>(std::max(0, listed ? s.cellTimes[s.cell] : s.cellTime));
    const uint32_t since = now - s.animStart;
    soonest = std::min(soonest, since > shown ? 0u : shown + 1 - since);
  };
  for (const SpriteSlot& sp : g.sprites)
    if (!sp.name.empty() && sp.visible) consider(sp.surface);
  for (const StandSlot& st : g.stands)
    if (!st.name.empty()) consider(st.surface);
  return soonest;
}

}  // namespace zorv::engine
