// The layers of the screen and their composition: the background, the three standing pictures and
// the 256 sprites are drawn into composeSurface over the area that changed (DirtyRect); the filters
// follow, then the message window. Nothing reaches the window until an effect shows it.
#pragma once

#include <cstdint>

#include "engine/graphics/graphics_state.h"
#include "engine/graphics/surface.h"

namespace zorv::engine {

struct Engine;

inline constexpr InclusiveRect kWholeScreen{0, 0, kScreenWidth - 1, kScreenHeight - 1};

// Start-up: every item of the layers and the effects takes its initial value, the four screen
// Surfaces are made (640 x 480, black).
void startGraphics(Engine& e);
// The reset before every game run: background "black", no standing pictures or sprites, filters off,
// the screen Surfaces and the window black, nothing marked.
void resetGraphics(Engine& e);

// Grows DirtyRect to include the rectangle (all four 0 counts as empty), then keeps it on the screen.
void markDirty(Engine& e, int64_t left, int64_t top, int64_t right, int64_t bottom);
// Marks the rectangle a picture at (x, y) covers, one pixel wider and taller than its cell.
void markPicture(Engine& e, const Surface& s, int32_t x, int32_t y);

// Builds the picture of the inclusive region into composeSurface.
void compose(Engine& e, const InclusiveRect& region);

// The whole-picture filters over a region of a 24-bit Surface.
void invertRegion(Surface& s, const InclusiveRect& region);
void monochromeRegion(Surface& s, const InclusiveRect& region, uint8_t tintR, uint8_t tintG, uint8_t tintB);

// Moves a picture to its next cell when its time is up; true when it must be redrawn. Loop modes
// other than 1 and 2 wrap like 0, so that no mode moves the cell outside the picture.
bool advanceCell(Surface& s, uint32_t now);

// Brings the slot's entry in the list of animated pictures up to date after its picture or name
// changed (slot: a sprite number, or AnimationList::kStandBase + a standing picture's index).
void noteAnimation(Engine& e, int slot);
// Lists every slot again: after slots were filled other than through the layer operations.
void listAnimations(Engine& e);

// Milliseconds until the next animation cell is due (0: now); UINT32_MAX when nothing animates.
uint32_t nextAnimationDue(Engine& e);

// Advances the animation cells that are due and shows what changed at once.
void animateTick(Engine& e);

// The region clipped to the screen; false when nothing of it is on the screen.
bool clipToScreen(InclusiveRect& r);

}  // namespace zorv::engine
