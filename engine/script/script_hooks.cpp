// How the scenario language joins the saved state and the error box.
#include "common/byte_io.h"
#include "engine/core/engine.h"
#include "engine/core/error_box.h"
#include "engine/script/coverage_file.h"
#include "engine/script/script_snapshot.h"
#include "engine/script/statement_loop.h"

namespace zorv::engine {

namespace {

void takeOwnSnapshot(Engine& e) { takeScriptSnapshot(e.script); }
void syncOwnSnapshot(Engine& e, Serializer& io) { syncScriptSnapshot(io, e.script.snapshot); }

std::string whereScriptStands(const Engine& e) {
  if (e.script.text.size() == 0) return {};  // nothing loaded: no file and line to name
  Location where = locate(e.script.text, e.script.position);
  return formatMessage("%d.txt line:%d\n", where.file, where.line) + where.excerpt;
}

}  // namespace

void installScript(Engine& e) {
  // The scenario's part comes first in the saved state.
  e.hooks.takeSnapshot.push_back(takeOwnSnapshot);
  e.hooks.syncSave.push_back(syncOwnSnapshot);
  e.hooks.whereText.claim("script", whereScriptStands);
  e.hooks.writeAtExit.push_back(writeCoverageAtExit);
}

}  // namespace zorv::engine
