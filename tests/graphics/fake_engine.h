// An Engine on a small test platform: virtual time that moves only by sleeping and by polling an empty
// queue (1 ms each), a window that keeps what is presented and can be looked at as it was at a given
// virtual time, and message boxes that are recorded (so an error box's report can be read back).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/host/engine.h"
#include "engine/host/error_box.h"
#include "platform/platform.h"

namespace zorv::engine::testing {

// An error box's report, as UTF-8: its title and its message (the text before the location).
struct ErrorReport {
  std::string title, message;
};

class FakePlatform : public platform::Platform {
 public:
  FakePlatform();
  ~FakePlatform() override;
  platform::Clock& clock() override;
  platform::EventQueue& queue() override;
  platform::Window& window() override;
  platform::AudioDevice& audio() override;
  std::unique_ptr<platform::FrameTimer> startFrameTimer(uint32_t, std::function<void()>) override { return nullptr; }
  bool headless() const override { return true; }

  // Keeps a copy of the window's picture as it stands at virtual time t (taken when time passes t).
  void snapshotAt(uint32_t t);
  const platform::ClientImage* snapshot(uint32_t t) const;
  uint32_t now() const;
  int presents() const;
  // The window's picture as a 24-bit Surface.
  Surface windowPicture() const;
  // The last message box shown, empty when none was.
  ErrorReport lastBox() const;
  void clearBoxes();

  struct Parts;

 private:
  std::unique_ptr<Parts> parts_;
};

// A game folder for one test: made empty under the build folder and made current; the previous
// current folder comes back at the end.
class GameFolder {
 public:
  explicit GameFolder(const std::string& name);
  ~GameFolder();
  // Writes a 24-bit Surface as a BMP file (name relative to the folder).
  void addPicture(const std::string& name, const Surface& s);
  void addFile(const std::string& name, const std::vector<uint8_t>& bytes);

 private:
  std::string previous_;
  std::string dir_;
};

// An Engine on a FakePlatform, with the screen Surfaces made as at start-up.
struct TestEngine {
  TestEngine();
  // Runs work that may end the program with an error box; returns the box's report, empty when the
  // work ran through. The engine can go on afterwards.
  template <class F>
  ErrorReport failure(F work);
  // Runs a scenario (UTF-8, converted to Shift-JIS) as the start-up sequence does: the define block,
  // the reset, the game block. Returns the report of the box that ended it (a script's `end` shows
  // none).
  ErrorReport run(std::string_view utf8Script);

  FakePlatform platform;
  Engine engine{platform};
};

template <class F>
ErrorReport TestEngine::failure(F work) {
  engine.host.shuttingDown = false;
  platform.clearBoxes();
  try {
    work();
  } catch (const ProgramEnd&) {
    platform.queue().removeAll(platform::kAllKinds);  // the shutdown's Quit
    return platform.lastBox();
  }
  return {};
}

}  // namespace zorv::engine::testing
