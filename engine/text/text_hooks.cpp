// How the text subsystem joins the host's sequences, the statement loop and the pictures.
#include "engine/core/engine.h"
#include "engine/core/hooks.h"
#include "engine/text/lookback.h"
#include "engine/text/sharp_text.h"
#include "engine/text/text_hooks.h"
#include "engine/text/text_glyphs.h"
#include "engine/text/text_window.h"
#include "engine/text/waits.h"

namespace zorv::engine {

namespace {

bool atTopOfPage(Engine& e) { return e.text.window->cursorCol == 0 && e.text.window->cursorRow == 0; }

// Every display line still goes to the transcript, so that runs can be read as text. The lines a
// warp passes are neither drawn nor written: its page starts where it arrives.
void showDisplayLine(Engine& e, std::string_view line) {
  if (e.reader.warping) return;
  e.platform.transcript().noteSjis("text", {line});
  drawMessage(e, line);
}

void resetText(Engine& e) {
  // The lookback's default buttons come at the first reset after the define block, once the stored
  // picture log has been read: logged after it, they never push its names out of a full log.
  loadLookbackButtons(e);
  resetTextWindow(e);
  resetWaits(e);
}

}  // namespace

void installText(Engine& e) {
  EngineHooks& h = e.hooks;
  h.startDefaults.push_back(startTextWindow);
  h.startDefaults.push_back(startLookback);
  h.createSurfaces.push_back(createTextLayers);
  h.reset.push_back(resetText);
  h.warpArrived.push_back(clearWindow);
  h.outputScaleChanged.push_back(sharpenShownText);
  h.atPageTop.claim("text", atTopOfPage);
  h.showText.claim("text", showDisplayLine);
  h.messageWindow.claim("text", {hideWindow, composeText});
  h.showLookback.claim("text", showLookback);
  // The font menu lists the faces the text is drawn with.
  h.installedFonts.claim("text", glyphFaces);
}

}  // namespace zorv::engine
