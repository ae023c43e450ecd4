// How the scenario language joins the saved state and the error box.
#include "engine/core/engine.h"
#include "engine/core/error_box.h"
#include "engine/script/coverage_file.h"
#include "engine/script/script_hooks.h"
#include "engine/script/script_snapshot.h"
#include "engine/script/script_text.h"

namespace zorv::engine {

namespace {

void takeOwnSnapshot(Engine& e) { takeScriptSnapshot(e.script); }

std::string whereScriptStands(const Engine& e) { return placeText(e.script.text, e.script.position); }

}  // namespace

void installScript(Engine& e) {
  // The scenario's part of the page-top copy is taken first.
  e.hooks.takeSnapshot.push_back(takeOwnSnapshot);
  e.hooks.whereText.claim("script", whereScriptStands);
  e.hooks.writeAtExit.push_back(writeCoverageAtExit);
}

}  // namespace zorv::engine
