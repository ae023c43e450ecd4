#include "platform/sdl/sdl_platform.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <string_view>
#include <thread>

#include <SDL.h>

#include "platform/sdl/sdl_audio.h"
#include "platform/speech/speech_dispatcher.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/thread_frame_timer.h"

namespace zorv::platform {

namespace {

// The system's monotonic time. Sleeping on the program's thread still lets the window show what was
// presented before the sleep, so that animations paced by sleeping appear frame by frame.
class SdlClock final : public Clock {
 public:
  uint32_t now() override {
    auto d = std::chrono::steady_clock::now() - start_;
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
  }
  void sleep(uint32_t ms) override {
    if (ms == 0) {
      std::this_thread::yield();
      return;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    if (window_ != nullptr && std::this_thread::get_id() == owner_) {
      for (;;) {
        uint32_t due = window_->msUntilRender();
        auto left = end - std::chrono::steady_clock::now();
        if (due == UINT32_MAX || std::chrono::milliseconds(due) >= left) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(due));
        window_->renderIfDue();
      }
    }
    std::this_thread::sleep_until(end);
  }
  void attach(SdlWindow* window) {
    window_ = window;
    owner_ = std::this_thread::get_id();
  }

 private:
  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  SdlWindow* window_ = nullptr;
  std::thread::id owner_;
};

class SdlDriver final : public QueueDriver {
 public:
  void attach(SdlWindow* window, Uint32 wakeEvent) {
    window_ = window;
    wakeEvent_ = wakeEvent;
    owner_ = std::this_thread::get_id();
  }

  void pump(EventQueue& q) override {
    // A wake event taken by a modal loop elsewhere must not leave later wakes suppressed.
    wakePending_ = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) take(e);
    window_->padStep();
    window_->renderIfDue();
    pollWatch(q);
  }
  void emptyPoll(EventQueue&) override {}
  // The watched folder (none until --watch starts one): read whenever the queue is polled, which every
  // wait does at least each 100 ms.
  void watch(FolderWatch* w) { watch_ = w; }
  void waitForInput(EventQueue& q, uint32_t timeoutMs) override {
    wakePending_ = false;
    uint32_t t = std::min({timeoutMs, window_->msUntilRender(), window_->msUntilPadStep(), uint32_t{INT_MAX}});
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, static_cast<int>(t))) take(e);
    window_->padStep();
    window_->renderIfDue();
    pollWatch(q);
  }
  // Posts from the program's own thread need no wake: it is not waiting.
  void wake() override {
    if (std::this_thread::get_id() == owner_ || wakeEvent_ == static_cast<Uint32>(-1)) return;
    if (wakePending_.exchange(true)) return;
    SDL_Event e{};
    e.type = wakeEvent_;
    SDL_PushEvent(&e);
  }

 private:
  void take(const SDL_Event& e) {
    if (e.type != wakeEvent_) window_->handle(e);
  }
  void pollWatch(EventQueue& q) {
    if (watch_ && watch_->poll() && !q.pending(kindBit(MsgKind::FileChanged))) q.post(Message{MsgKind::FileChanged, 0, 0});
  }
  FolderWatch* watch_ = nullptr;
  SdlWindow* window_ = nullptr;
  Uint32 wakeEvent_ = static_cast<Uint32>(-1);
  std::thread::id owner_;
  std::atomic<bool> wakePending_{false};
};

constexpr const char* kHeadlessHint = "; use --headless to run without a display";

std::string displayNames() {
  std::string names;
  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* v = std::getenv(var); v && *v) names += std::string(names.empty() ? " (" : ", ") + var + "=" + v;
  return names.empty() ? names : names + ")";
}

// Asks SDL only for the kinds of display the environment names, so that a missing X server is
// reported as such instead of SDL trying every other kind in turn (and falling back to none). A
// driver the user chose with SDL_VIDEODRIVER is left alone.
bool chooseVideoDriver(std::string* why) {
  if (const char* chosen = std::getenv("SDL_VIDEODRIVER"); chosen && *chosen) return true;
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const bool hasX = x && *x, hasWayland = wayland && *wayland;
  if (!hasX && !hasWayland) {
    if (why) *why = std::string("no display: neither DISPLAY nor WAYLAND_DISPLAY is set") + kHeadlessHint;
    return false;
  }
  if (!hasWayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (!hasX) SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
  return true;
}

class SdlPlatform final : public Platform {
 public:
  SdlPlatform() : queue_(clock_, driver_) {}
  ~SdlPlatform() override {
    driver_.watch(nullptr);
    capture_.reset();
    audio_.reset();
    clock_.attach(nullptr);
    window_.reset();
    SDL_Quit();
  }

  bool start(std::string* why) {
    // Ctrl-C and kill end the program as usual; the window's close box alone asks to quit.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (!chooseVideoDriver(why)) return false;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      if (why) *why = "cannot open the display" + displayNames() + ": " + SDL_GetError() + kHeadlessHint;
      return false;
    }
    // SDL falls back to drivers that show nothing; a program running unseen helps nobody.
    const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "offscreen" || driver == "dummy") {
      if (why) *why = "no display could be opened" + displayNames() + kHeadlessHint;
      return false;
    }
    // Game pads are a help, not a need: without the subsystem the program runs on without them.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
      std::fprintf(stderr, "%s: no game pads: %s\n", programName(), SDL_GetError());
    std::string badScale;
    const std::optional<ScaleMode> forced = scaleOverride(std::getenv("ZORV_SCALE"), &badScale);
    if (!badScale.empty()) std::fprintf(stderr, "%s: %s\n", programName(), badScale.c_str());
    speech_ = createSpeechDispatcher();
    window_ = SdlWindow::create(queue_, transcript_, *speech_, forced, why);
    if (!window_) return false;
    driver_.attach(window_.get(), SDL_RegisterEvents(1));
    clock_.attach(window_.get());
    audio_ = createSdlAudioDevice();
    return true;
  }

  Clock& clock() override { return clock_; }
  EventQueue& queue() override { return queue_; }
  Window& window() override { return *window_; }
  AudioDevice& device() override { return *audio_; }
  std::unique_ptr<FrameTimer> startFrameTimer(uint32_t periodMs, std::function<void()> tick) override {
    return startThreadFrameTimer(periodMs, std::move(tick));
  }
  bool headless() const override { return false; }
  bool watchFolder(const std::string& folder, std::string* why) override {
    std::unique_ptr<FolderWatch> w = FolderWatch::system(folder, why);
    if (!w) return false;
    driver_.watch(nullptr);
    watch_ = std::move(w);
    driver_.watch(watch_.get());
    return true;
  }
  Speech& speech() override { return *speech_; }

 private:
  SdlClock clock_;
  SdlDriver driver_;
  EventQueue queue_;
  std::unique_ptr<Speech> speech_;
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<AudioDevice> audio_;
};

}  // namespace

std::unique_ptr<Platform> createSdlPlatform(const Options&, std::string* why) {
  auto p = std::make_unique<SdlPlatform>();
  if (!p->start(why)) return nullptr;
  return p;
}

}  // namespace zorv::platform
