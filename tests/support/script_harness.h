// Runs scenario text on an engine over the headless platform (transcript kept in memory) with the
// start-up sequence's own runScenario (define block, then reset and game block), and reports how the
// run ended. The engine
// has every subsystem's hooks and its screen pictures, and its window procedure takes the messages;
// the harness watches the window, so a test can look at it as it stood at any virtual moment.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/error_box.h"
#include "engine/graphics/surface.h"
#include "engine/script/statement_loop.h"
#include "platform/platform.h"
#include "tests/support/game_folder.h"
#include "tests/support/scratch.h"

namespace zorv::testing {

std::string sjis(std::string_view utf8);
std::string utf8(std::string_view sjis);

// A picture of the window as a 24-bit Surface.
engine::Surface surfaceOf(const platform::ClientImage& client);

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
  // `scale`: the window's output scale (docs/testing.md, --scale).
  // `speechRelay`: a real speech service that hears the run's utterances too (HeadlessSetup).
  explicit ScriptHarness(std::string_view tape = "", uint32_t idleLimitMs = 30000, bool transcript = true,
                         double scale = 1.0, std::shared_ptr<platform::Speech> speechRelay = nullptr);
  ~ScriptHarness();
  ScriptHarness(const ScriptHarness&) = delete;
  ScriptHarness& operator=(const ScriptHarness&) = delete;
  engine::Engine& engine() { return *engine_; }
  platform::Platform& platform() { return *platform_; }
  engine::ScriptState& script() { return engine_->script; }

  // Makes `utf8Text` (converted to Shift-JIS) the scenario text and scans its labels; a scan error
  // ends the program (run it inside attempt() to see how).
  void load(std::string_view utf8Text);
  // Define block, reset, game block; returns how the run ended.
  Outcome run(uint64_t statementLimit = 1'000'000);
  // load() then run().
  Outcome run(std::string_view utf8Text, uint64_t statementLimit = 1'000'000);
  // The scenario of a game folder (its numbered files or an archive) loaded and scanned as the
  // start-up does, then run() when that went through: fuzz targets feed the engine whole folders.
  void runFolder(const std::string& folder, uint64_t statementLimit);
  // Runs one piece of work that may end the program, and reports how it ended (the box it showed).
  // The engine can go on afterwards.
  template <class F>
  Outcome attempt(F work);

  // The transcript's lines of one kind, fields after the kind (UTF-8, escapes as written), from the
  // character `from` of the transcript on.
  std::vector<std::string> lines(std::string_view kind, size_t from = 0);
  int32_t num(int32_t i) { return engine_->script.vars.num(i); }
  std::string str(int32_t i) { return utf8(engine_->script.vars.str(i)); }

  // The window. now() is the clock's virtual time, the moments the snapshots are named by.
  uint32_t now() { return platform_->clock().now(); }
  // Presents into the window so far.
  int presents() const { return presents_; }
  engine::Surface windowPicture();
  // Asks for a copy of the window's picture as it stands at virtual time t, taken when the clock
  // moves past t (so the last picture presented at t); snapshot(t) is nothing until then.
  void snapshotAt(uint32_t t) { snapshots_[t]; }
  const platform::ClientImage* snapshot(uint32_t t) const;
  // What the window showed at its output scale at t (taken with snapshot(t)); pixels null until then,
  // and at scale 1.
  struct ScaledPicture {
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
  };
  const ScaledPicture* scaledSnapshot(uint32_t t) const;

 private:
  Outcome finish(bool ended, bool limit);
  void timePasses(uint64_t from, uint64_t to);

  // The engine writes its settings and other files into the current folder when it ends. Harnesses
  // made while no game folder is current share one folder of the process, entered by the first and
  // left by the last, so that runs side by side never read each other's files (the environment is
  // left as the test set it).
  bool inOwnFolder_ = false;
  // The reader's files of a harness in the shared folder (its quick and automatic slots, volumes) stay
  // there too, out of the tester's own data folder.
  std::optional<ScopedEnv> data_;
  // What the platform's watch fills in: made before the platform and gone only after it.
  int presents_ = 0;
  std::map<uint32_t, std::optional<platform::ClientImage>> snapshots_;  // wanted moments, filled once passed
  std::map<uint32_t, ScaledPicture> scaledSnapshots_;
  std::unique_ptr<platform::Platform> platform_;
  size_t attemptStart_ = 0;
  std::unique_ptr<engine::Engine> engine_;
};

template <class F>
Outcome ScriptHarness::attempt(F work) {
  // Each attempt starts afresh, also after an earlier one ended the program.
  attemptStart_ = platform_->transcript().captured().size();
  engine_->shuttingDown = false;
  try {
    work();
  } catch (const zorv::engine::ProgramEnd&) {
    platform_->queue().removeAll(platform::kAllKinds);  // the shutdown's Quit
    return finish(true, false);
  } catch (const zorv::engine::StatementLimit&) {
    return finish(false, true);
  }
  return finish(false, false);
}

}  // namespace zorv::testing
