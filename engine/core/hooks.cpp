/*
 * Gives every single service a working default, so calls through it are valid before a subsystem
 * claims it, and runs the hook lists, which start empty, entry by entry.
 */
#include "engine/core/hooks.h"

#include "engine/core/engine.h"
#include "engine/core/error_box.h"
#include "platform/fonts.h"

namespace zorv::engine {

namespace {

void nothing(Engine&) {}
bool always(Engine&) { return true; }
// The largest value drops out of the std::min in pumpOneBefore: with 250 ms left, the wait still
// sleeps at most 100.
uint32_t never(Engine&) { return UINT32_MAX; }
void transcribeText(Engine& e, std::string_view line) { e.platform.transcript().noteSjis("text", {line}); }
void composeNoWindow(Engine&, const InclusiveRect&) {}
std::string nowhere(const Engine&) { return {}; }
void platformBox(Engine& e, std::string_view title, std::string_view text) {
  e.platform.window().messageBox(title, text, platform::Buttons::Ok);
}
void noMenu(Engine&, int) {}
void noPages(Engine&, int) {}
bool showsNothing(Engine&) { return false; }
// Throws directly because endProgram calls this service; calling it from here would recurse
// without end.
[[noreturn]] void justEnd(Engine&) { throw ProgramEnd{0}; }
std::vector<std::string> platformFonts(Engine&) { return platform::installedJapaneseFixedFaces(); }
bool noArchives(Engine&, std::string&) { return false; }
void noteNothing(Engine&, std::string_view) {}
bool holdsNothing(Engine&, std::string_view) { return false; }
ImageRead noPlugins(Engine&, Surface&, const std::string&, std::string_view) { return ImageRead::NotMine; }

}  // namespace

// The messageWindow and fileLog pairs are filled by position, so they must follow their structs'
// field order.
EngineHooks::EngineHooks()
    : paint("paint", nothing),
      animateTick("animateTick", nothing),
      nextAnimation("nextAnimation", never),
      atPageTop("atPageTop", always),
      showText("showText", transcribeText),
      messageWindow("messageWindow", {nothing, composeNoWindow}),
      systemMenu("systemMenu", noMenu),
      showLookback("showLookback", showsNothing),
      goBack("goBack", noPages),
      reloadScenario("reloadScenario", nothing),
      whereText("whereText", nowhere),
      showError("showError", platformBox),
      shutdown("shutdown", justEnd),
      installedFonts("installedFonts", platformFonts),
      archives("archives", noArchives),
      fileLog("fileLog", {noteNothing, holdsNothing}),
      imagePlugins("imagePlugins", noPlugins) {}

// An exception from one hook skips the rest. A hook must not add to the list being run, since
// growth can invalidate the loop's iterators.
void runHooks(Engine& engine, const std::vector<Hook>& hooks) {
  for (Hook hook : hooks) hook(engine);
}

}  // namespace zorv::engine
