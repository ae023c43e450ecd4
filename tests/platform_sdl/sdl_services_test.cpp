// The parts of the SDL backend that need no display: the frame timer's thread, the audio device (on
// SDL's dummy driver) and the text renderer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/text_renderer.h"
#include "platform/sdl/thread_frame_timer.h"

namespace zorv::platform {
namespace {

using namespace std::chrono_literals;

TEST(ThreadFrameTimer, TicksOnScheduleAndNeverAfterStop) {
  std::atomic<int> ticks{0};
  auto start = std::chrono::steady_clock::now();
  auto timer = startThreadFrameTimer(4, [&] { ++ticks; });
  std::this_thread::sleep_for(400ms);
  timer.reset();
  auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  const int n = ticks.load();
  // About one tick per 4 ms; a loaded machine may lose some, a steady schedule never gains.
  EXPECT_LE(n, elapsed.count() / 4 + 1);
  EXPECT_GE(n, 40);
  std::this_thread::sleep_for(30ms);
  EXPECT_EQ(ticks.load(), n);
}

TEST(ThreadFrameTimer, SlowTicksDoNotStretchTheSchedule) {
  std::atomic<int> ticks{0};
  auto timer = startThreadFrameTimer(10, [&] {
    ++ticks;
    std::this_thread::sleep_for(6ms);  // most of the period spent in the tick
  });
  std::this_thread::sleep_for(500ms);
  timer.reset();
  EXPECT_GE(ticks.load(), 35);  // 50 on an idle machine; a schedule that drifted would give about 31
}

TEST(ThreadFrameTimer, StopDoesNotWaitForALongPeriod) {
  auto start = std::chrono::steady_clock::now();
  auto timer = startThreadFrameTimer(60000, [] {});
  timer.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
}

TEST(SdlAudio, PullsStereoFramesAndStopsAtClose) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto device = createSdlAudioDevice();
  std::atomic<int> calls{0}, frames{0};
  ASSERT_TRUE(device->open([&](int16_t* out, int n) {
    for (int i = 0; i < 2 * n; ++i) out[i] = 0;
    frames += n;
    ++calls;
  }));
  EXPECT_EQ(device->sampleRate(), 44100);
  for (int i = 0; i < 200 && calls.load() < 3; ++i) std::this_thread::sleep_for(10ms);
  EXPECT_GE(calls.load(), 3);
  EXPECT_GT(frames.load(), 0);
  device->close();
  int after = calls.load();
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(calls.load(), after);
}

TEST(SdlAudio, NoDeviceMeansOpenFails) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  auto device = createSdlAudioDevice();
  EXPECT_FALSE(device->open([](int16_t*, int) {}));
  device->close();  // harmless when never opened
  ::unsetenv("SDL_AUDIODRIVER");
}

TEST(TextRenderer, FindsAJapaneseFaceAndDrawsIt) {
  std::string why;
  auto text = TextRenderer::create(&why);
  ASSERT_TRUE(text) << why;
  EXPECT_FALSE(text->fontFile().empty());
  const std::string label = "\xE7\x94\xBB\xE9\x9D\xA2";  // two full-width characters
  int w = text->measure(label, 12);
  EXPECT_GE(w, 20);
  EXPECT_LE(w, 28);
  EXPECT_EQ(text->measure(label, 24), 2 * w);
  Canvas c;
  c.resize(40, 20);
  EXPECT_EQ(text->draw(c, 2, 2, label, 12, 0xFFFFFF), w);
  int ink = 0;
  for (uint32_t p : c.pixels) ink += (p & 0xFFFFFF) != 0;
  EXPECT_GT(ink, 20);
  // Malformed UTF-8 draws a replacement and goes on, never reading past the text.
  EXPECT_GT(text->measure(std::string("\xE7\x94", 2), 12), 0);
}

}  // namespace
}  // namespace zorv::platform
