/*
 * Runs scripts on the real engine over a headless platform and reports what happened. The
 * constructor chooses a working folder, makes the platform, then builds the engine on it. Loading
 * a script resets the state, stores the text as Shift-JIS and scans its labels, and a run follows.
 * Results are read back from the captured transcript, and pictures are taken while the platform's
 * clock moves.
 */
#include "tests/support/script_harness.h"

#include <stdexcept>

#include "common/sjis.h"
#include "engine/core/hooks.h"
#include "engine/host/lifecycle.h"
#include "engine/host/subsystems.h"
#include "engine/host/window_proc.h"
#include "engine/script/label_table.h"
#include "engine/script/script_text.h"
#include "engine/script/statement_loop.h"
#include "platform/headless/headless_window.h"
#include "platform/headless/headless_platform.h"

namespace zorv::testing {

using namespace engine;

std::string sjis(std::string_view s) { return utf8ToSjis(s); }
std::string utf8(std::string_view s) { return sjisToUtf8(s); }

Surface surfaceOf(const platform::ClientImage& client) {
  Surface s;
  s.create(platform::kClientWidth, platform::kClientHeight);
  for (int y = 0; y < platform::kClientHeight; ++y)
    for (int x = 0; x < platform::kClientWidth; ++x) {
      // The low byte goes first: 0x102030 is stored as 30, 20, 10.
      uint32_t c = client.at(x, y);
      uint8_t* p = s.rowFromTop(y) + x * 3;
      p[0] = static_cast<uint8_t>(c), p[1] = static_cast<uint8_t>(c >> 8), p[2] = static_cast<uint8_t>(c >> 16);
    }
  return s;
}

namespace {

// A transcript field as it was before escaping (the separating TAB between fields stays a TAB).
std::string unescape(std::string_view field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    // Just "\n" and "\t" are turned back; another backslash, or one at the very end, is copied as
    // it is.
    if (field[i] == '\\' && i + 1 < field.size() && (field[i + 1] == 'n' || field[i + 1] == 't')) {
      out.push_back(field[++i] == 'n' ? '\n' : '\t');
    } else {
      out.push_back(field[i]);
    }
  }
  return out;
}

}  // namespace

namespace {

// One folder for all harnesses alive outside a `GameFolder`. `users` counts them, so the first one
// enters it and the last one goes back to `previous`.
struct SharedFolder {
  TempFolder dir{"harness"};
  std::filesystem::path previous;
  int users = 0;
};
SharedFolder& sharedFolder() {
  // Made at first use and kept until the process ends, so later harnesses find the same folder.
  static SharedFolder shared;
  return shared;
}

}  // namespace

ScriptHarness::ScriptHarness(std::string_view tape, uint32_t idleLimitMs, bool transcript, double scale,
                             std::shared_ptr<platform::Speech> speechRelay) {
  // Inside a `GameFolder` the current folder already belongs to the test and stays as it is.
  if (GameFolder::alive() == 0) {
    SharedFolder& f = sharedFolder();
    if (f.users++ == 0) {
      f.previous = std::filesystem::current_path();
      std::filesystem::current_path(f.dir.path());
    }
    inOwnFolder_ = true;
    data_.emplace("XDG_DATA_HOME", f.dir / "data");
  }
  platform::HeadlessSetup setup;
  setup.tapeText = tape;
  setup.transcriptInMemory = transcript;
  setup.idleLimitMs = idleLimitMs;
  setup.scale = scale;
  setup.speechRelay = std::move(speechRelay);
  // Both callbacks hold `this`, so the harness must stay at its address while the platform lives.
  setup.watch.timePasses = [this](uint64_t from, uint64_t to) { timePasses(from, to); };
  setup.watch.presented = [this] { ++presents_; };
  std::string why;
  platform_ = platform::createHeadlessPlatform(setup, &why);
  if (!platform_) throw std::runtime_error("no headless platform: " + why);
  engine_ = std::make_unique<Engine>(*platform_);
  installSubsystems(*engine_);
  resetScriptState(*engine_);
  runHooks(*engine_, engine_->hooks.createSurfaces);
  engine_->platform.queue().setHandler([this](const platform::Message& m) { windowProc(*engine_, m); });
}

// The clock starts at 0, so its elapsed time and now() agree.
void ScriptHarness::timePasses(uint64_t from, uint64_t to) {
  // Takes a picture when the clock leaves its moment: for t = 100 a step from 90 to 100 takes
  // none, the step from 100 to 110 does. A filled entry is not taken again.
  for (auto& [t, picture] : snapshots_)
    if (!picture && t >= from && t < to) {
      picture = platform_->window().client();
      // The reference cast throws if the window is not a headless one; a null `scaled()` means
      // there is no scaled picture to keep.
      if (const auto* scaled = dynamic_cast<platform::HeadlessWindow&>(platform_->window()).scaled()) {
        ScaledPicture& s = scaledSnapshots_[t];
        s.pixels = scaled->shown(s.width, s.height);
      }
    }
}

const ScriptHarness::ScaledPicture* ScriptHarness::scaledSnapshot(uint32_t t) const {
  auto it = scaledSnapshots_.find(t);
  return it != scaledSnapshots_.end() ? &it->second : nullptr;
}

// Null both for a moment nobody asked for and for one the clock has not passed yet.
const platform::ClientImage* ScriptHarness::snapshot(uint32_t t) const {
  auto it = snapshots_.find(t);
  return it != snapshots_.end() && it->second ? &*it->second : nullptr;
}

Surface ScriptHarness::windowPicture() { return surfaceOf(platform_->window().client()); }

// The engine was built on a reference to the platform, so it goes first. The folder is left last,
// after both have shut down.
ScriptHarness::~ScriptHarness() {
  engine_.reset();
  platform_.reset();
  if (inOwnFolder_ && --sharedFolder().users == 0) std::filesystem::current_path(sharedFolder().previous);
}

// The labels are scanned from the stored text, so this step must follow the assignment.
void ScriptHarness::load(std::string_view utf8Text) {
  resetScriptState(*engine_);
  engine_->script.text.assign(sjis(utf8Text));
  scanLabels(*engine_);
}

Outcome ScriptHarness::run(uint64_t statementLimit) {
  Engine& e = *engine_;
  e.script.statementLimit = statementLimit;
  return attempt([&] { runScenario(e); });
}

Outcome ScriptHarness::run(std::string_view utf8Text, uint64_t statementLimit) {
  Outcome loaded = attempt([&] { load(utf8Text); });
  // If loading itself ended the attempt, its outcome is the answer and nothing runs.
  if (loaded.ended) return loaded;
  return run(statementLimit);
}

Outcome ScriptHarness::finish(bool ended, bool limit) {
  Outcome o;
  o.ended = ended;
  o.limitReached = limit;
  std::vector<std::string> boxes = lines("msgbox", attemptStart_);
  o.boxes = static_cast<int>(boxes.size());
  if (!boxes.empty()) {
    std::string fields = unescape(boxes.back());
    size_t tab = fields.find('\t');
    // Without a TAB, `tab` is npos and `tab + 1` wraps to 0, so title and text both hold the whole
    // field.
    o.title = fields.substr(0, tab);
    o.text = fields.substr(tab + 1);
    o.message = o.text.substr(0, o.text.find("\n\n"));
  }
  return o;
}

// Gives the rest of each transcript line of this kind, starting at byte `from`; an offset past the
// end gives an empty list.
std::vector<std::string> ScriptHarness::lines(std::string_view kind, size_t from) {
  std::vector<std::string> out;
  std::string_view all = platform_->transcript().captured();
  all.remove_prefix(std::min(from, all.size()));
  // The TAB makes the kind match as a whole: "msg" does not find "msgbox" lines.
  std::string prefix = std::string(kind) + "\t";
  while (!all.empty()) {
    size_t n = all.find('\n');
    std::string_view line = all.substr(0, n);
    if (line.substr(0, prefix.size()) == prefix) out.emplace_back(line.substr(prefix.size()));
    if (n == std::string_view::npos) break;
    all.remove_prefix(n + 1);
  }
  return out;
}

void ScriptHarness::runFolder(const std::string& folder, uint64_t statementLimit) {
  // Stays false if loading is cut short or finds no scenario, and then nothing is run.
  bool loaded = false;
  Outcome o = attempt([&] {
    loaded = engine::loadScenario(folder, engine_->script.text);
    if (loaded) engine::scanLabels(*engine_);
  });
  if (loaded && !o.ended) run(statementLimit);
}

}  // namespace zorv::testing
