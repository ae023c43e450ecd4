// A platform for the scenario language's unit tests, benchmarks and fuzzing: virtual time that moves
// only when the program sleeps or finds the queue empty, no input unless a test posts it, message
// boxes recorded and answered from a list, nothing shown.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace zorv::testing {

struct RecordedBox {
  std::string title, text;  // Shift-JIS, as the program handed them over
  platform::Buttons buttons;
  bool owned;
};

class TestPlatform : public platform::Platform {
 public:
  TestPlatform();
  ~TestPlatform() override;

  platform::Clock& clock() override;
  platform::EventQueue& queue() override;
  platform::Window& window() override;
  platform::AudioDevice& audio() override;
  std::unique_ptr<platform::FrameTimer> startFrameTimer(uint32_t, std::function<void()>) override { return nullptr; }
  bool headless() const override { return true; }

  // Every box shown so far, and the answers the next YesNo boxes give (No when none is left).
  std::vector<RecordedBox>& boxes();
  std::deque<platform::Answer>& answers();
  std::string title() const;
  bool fullScreenFails = false;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zorv::testing
