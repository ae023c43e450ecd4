// The player program: its window and menu, the frame clock, one frame and its two ticks, the pads,
// pause and restart, and the way out. Everything runs on the window's thread except the frame
// clock's timer period.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "player/graphics/graphics.h"
#include "player/host/frame_buffer.h"
#include "player/host/frame_clock.h"
#include "player/host/pads.h"
#include "player/vm/machine.h"
#include "player/vm/program_files.h"
#include "platform/platform.h"

namespace zorv::player {

constexpr int32_t kExitCommand = 100;

class PlayerHost : private SequenceErrorSink {
 public:
  // Sets everything up (frame buffer, pads, display layer, CG index, fonts, machine) and arms the
  // boot for the first tick; the window opens with run().
  explicit PlayerHost(platform::Platform& platform);
  ~PlayerHost() override;
  PlayerHost(const PlayerHost&) = delete;
  PlayerHost& operator=(const PlayerHost&) = delete;

  // Shows the window, starts the frame clock and handles messages until the quit message; the
  // exit code. A failure that reaches here (a failed allocation) is told in a box and ends the
  // player with code 1.
  int run();

  // For tests: what the host holds.
  Machine& machine() { return *machine_; }
  const Pads& pads() const { return pads_; }
  bool paused() const { return paused_; }
  int64_t frames() const { return frames_; }
  int64_t ticks() const { return ticks_; }

 private:
  int runUntilQuit();
  void handle(const platform::Message& m);
  void runFrame();
  void runTick();
  void startClock();
  void stopClock();
  void quit();
  void sequenceError(std::string_view sjisText) override;
  // Milliseconds from `since` by the low 16 bits of the clock (the clock may wrap in between).
  int32_t elapsedMs(uint32_t since);

  platform::Platform& platform_;
  FrameBuffer frame_;
  Pads pads_;
  Graphics graphics_;
  DiskProgramFiles files_;
  std::unique_ptr<Machine> machine_;
  FrameClock clock_;
  std::unique_ptr<platform::FrameTimer> timer_;

  // A program that keeps making errors would keep the player showing boxes: more than
  // kErrorBoxesPerSecond in one second end it, after one last box saying so.
  static constexpr int kErrorBoxesPerSecond = 8;
  std::array<uint32_t, kErrorBoxesPerSecond> boxTimes_{};  // when the last boxes came, a ring
  int boxCount_ = 0;
  bool endingAfterErrors_ = false;

  int32_t lastChar_ = 0;
  bool started_ = false;      // the first frame ran: Enter quits, error boxes have an owner
  bool paused_ = false;
  bool restartRequested_ = false;
  bool bootArmed_ = false;
  int32_t machineMs_ = 0, renderMs_ = 0, presentMs_ = 0;
  int64_t frames_ = 0, ticks_ = 0;
};

}  // namespace zorv::player
