// An Engine on a small test platform: virtual time that moves only by sleeping and by polling an empty
// queue (1 ms each), a window that keeps what is presented and can be looked at as it was at a given
// virtual time, and an error box that records its report and ends the "program" by throwing.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/host/engine.h"
#include "engine/host/error_box.h"
#include "platform/platform.h"

namespace zorv::engine::testing {

// The last report of the test error box, as UTF-8.
struct ErrorReport {
  std::string title, message;
};
ErrorReport lastError();
void clearLastError();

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
  FakePlatform platform;
  Engine engine{platform};
};

}  // namespace zorv::engine::testing
