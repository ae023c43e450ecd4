#include "engine/script/warp.h"

#include <string>
#include <utility>

#include "common/sjis.h"
#include "engine/core/engine.h"

namespace zorv::engine {

namespace {

// The warp is over, arrived or not: the run goes on at the reader's pace, and every subsystem
// shows what it kept unshown.
void endWarp(Engine& e) {
  e.reader.warping = false;
  runHooks(e, e.hooks.warpArrived);
}

}  // namespace

void startWarp(Engine& e, WarpRoute route) {
  Warp& w = e.script.warp;
  w = Warp{};
  w.route = std::move(route);
  w.statementsLeft = kWarpStatementBudget;
  e.reader.warping = true;
}

bool warpLeadsThrough(const Engine& e, std::string_view label) {
  return e.script.warp.route.leadsThere.count(asciiLower(label, false)) > 0;
}

LineSpan lineSpan(const ScriptText& text, int file, int line) {
  if (file < 0 || file >= kScriptFileCount || line < 1) return {};
  int32_t begin = 0, end = text.end;
  if (!text.fromArchive) {
    if (text.fileEnds[static_cast<size_t>(file)] == kAbsentFile) return {};
    // A file begins behind the line feed the loader added to the last file loaded before it.
    for (int n = 0; n < file; ++n) {
      if (text.fileEnds[static_cast<size_t>(n)] != kAbsentFile) begin = text.fileEnds[static_cast<size_t>(n)] + 1;
    }
    end = text.fileEnds[static_cast<size_t>(file)];
  }
  const char* p = text.data();
  for (int l = 1; l < line; ++l) {
    while (begin < end && p[begin] != '\n') ++begin;
    if (begin >= end) return {};
    ++begin;
  }
  int32_t stop = begin;
  while (stop < end && p[stop] != '\n') ++stop;
  return {begin, stop + 1};
}

void warpStep(Engine& e) {
  ScriptState& s = e.script;
  Warp& w = s.warp;
  if (w.begin < 0) {
    const LineSpan span = lineSpan(s.text, w.route.file, w.route.line);
    // A line the loaded text does not hold (the file changed since the way was worked out) is never
    // arrived at: the budget ends the warp.
    w.begin = span.begin < 0 ? s.text.size() + 1 : span.begin;
    w.end = span.end;
  }
  if (s.block == Block::Game && s.position >= w.begin && s.position < w.end) {
    e.platform.transcript().note("warp", {w.route.target});
    return endWarp(e);
  }
  if (--w.statementsLeft > 0) return;
  e.platform.window().messageBox(
      "Warp", w.route.target + " was not reached after " + std::to_string(kWarpStatementBudget) +
                  " statements (a loop that waits for the reader?); the game goes on from here.",
      platform::Buttons::Ok);
  endWarp(e);
}

}  // namespace zorv::engine
