// How the pictures subsystem joins the host's sequences and window procedure.
#include "engine/core/engine.h"
#include "engine/core/hooks.h"
#include "engine/graphics/effects.h"
#include "engine/graphics/graphics_hooks.h"
#include "engine/graphics/layers.h"
#include "engine/graphics/sharp_screen.h"

namespace zorv::engine {

namespace {

void clearEffectTable(Engine& e) { e.graphics.effects = GraphicsState::initialEffects(); }

// The window's contents are frontSurface between effects. A Paint also comes when the window's scale
// changed: the twins are made again at the new factor (the picture enlarged; text drawn from then on
// is sharp at it) before the front picture is shown.
void paintWindow(Engine& e) {
  if (followOutputScale(e)) runHooks(e, e.hooks.outputScaleChanged);
  presentRegion(e, e.graphics.frontSurface, kWholeScreen);
}

// Where a warp arrives, the screen its way built is shown whole, at once.
void showScreenAfterWarp(Engine& e) {
  compose(e, kWholeScreen);
  runEffect(e, 1, 0, "", kWholeScreen);
}

}  // namespace

void installGraphics(Engine& e) {
  EngineHooks& h = e.hooks;
  h.createSurfaces.push_back(startGraphics);
  h.clearTables.push_back(clearEffectTable);
  h.reset.push_back(resetGraphics);
  h.warpArrived.push_back(showScreenAfterWarp);
  h.paint.claim("graphics", paintWindow);
  h.animateTick.claim("graphics", animateTick);
  h.nextAnimation.claim("graphics", nextAnimationDue);
}

}  // namespace zorv::engine
