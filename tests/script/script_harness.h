// Runs scenario text on an engine over the headless platform (transcript kept in memory), the way the
// start-up sequence does (define block, reset, game block), and reports how the run ended.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/host/engine.h"
#include "engine/host/error_box.h"
#include "engine/script/statement_loop.h"
#include "platform/platform.h"

namespace zorv::testing {

std::string sjis(std::string_view utf8);
std::string utf8(std::string_view sjis);

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::string& path() const { return path_; }
  // Writes a file in the folder (bytes as given).
  void write(const std::string& name, std::string_view bytes) const;

 private:
  std::string path_;
};

struct Outcome {
  bool ended = false;         // the program ended (an error box, `end`)
  bool limitReached = false;  // the statement limit stopped an endless run
  int boxes = 0;              // message boxes shown
  std::string title;          // the last box's title and text, UTF-8 (empty when none was shown)
  std::string message;        // the text up to its first blank line: the error message itself
  std::string text;
};

class ScriptHarness {
 public:
  // `tape`: the input the run gets (docs/testing.md), none by default. `idleLimitMs`: how long waits
  // may last once the tape is used up before the platform ends the run. `transcript`: keep one.
  explicit ScriptHarness(std::string_view tape = "", uint32_t idleLimitMs = 30000, bool transcript = true);
  engine::Engine& engine() { return *engine_; }
  platform::Platform& platform() { return *platform_; }
  engine::ScriptState& script() { return engine_->script; }

  // Makes `utf8Text` (converted to Shift-JIS) the scenario text and scans its labels; a scan error
  // ends the program (see outcome()).
  void load(std::string_view utf8Text);
  // Define block, reset, game block; returns how the run ended.
  Outcome run(uint64_t statementLimit = 1'000'000);
  // load() then run().
  Outcome run(std::string_view utf8Text, uint64_t statementLimit = 1'000'000);
  // Runs one piece of work that may end the program, and reports how it ended (the box it showed).
  template <class F>
  Outcome attempt(F work);

  // The transcript's lines of one kind, fields after the kind (UTF-8, escapes as written), from the
  // character `from` of the transcript on.
  std::vector<std::string> lines(std::string_view kind, size_t from = 0);
  int32_t num(int32_t i) { return engine_->script.vars.num(i); }
  std::string str(int32_t i) { return utf8(engine_->script.vars.str(i)); }

 private:
  Outcome finish(bool ended, bool limit);
  std::unique_ptr<platform::Platform> platform_;
  size_t attemptStart_ = 0;
  std::unique_ptr<engine::Engine> engine_;
};

template <class F>
Outcome ScriptHarness::attempt(F work) {
  // Each attempt starts afresh, also after an earlier one ended the program.
  attemptStart_ = platform_->transcript().captured().size();
  engine_->host.shuttingDown = false;
  try {
    work();
  } catch (const zorv::engine::ProgramEnd&) {
    return finish(true, false);
  } catch (const zorv::engine::StatementLimit&) {
    return finish(false, true);
  }
  return finish(false, false);
}

}  // namespace zorv::testing
