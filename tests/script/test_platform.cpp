/*
 * Implements the platform with one Impl object that is the window and also owns the clock, the
 * event queue, the audio device and the recorded boxes. Time is a plain counter: sleeping, an
 * empty poll or a wait for input adds to it, so waits finish at once in real time and run the same
 * way each time. Titles and message boxes also go to the in-memory transcript, which tests read
 * back after a run.
 */
#include "tests/script/test_platform.h"

namespace zorv::testing {

using namespace platform;

namespace {

class VirtualClock : public Clock {
 public:
  uint32_t now() override { return now_; }
  void sleep(uint32_t ms) override { now_ += ms; }
  uint32_t now_ = 0;
};

class IdleDriver : public QueueDriver {
 public:
  explicit IdleDriver(VirtualClock& clock) : clock_(clock) {}
  void pump(EventQueue&) override {}
  // A loop that polls until a deadline would never end if time stood still: with this, a 30 ms
  // wait is over after 30 empty polls.
  void emptyPoll(EventQueue&) override { clock_.now_ += 1; }
  // No input can arrive during the wait, so the whole timeout passes. The minimum of 1 keeps a
  // loop of zero-length waits moving.
  void waitForInput(EventQueue&, uint32_t timeoutMs) override { clock_.now_ += std::max<uint32_t>(timeoutMs, 1); }

 private:
  VirtualClock& clock_;
};

// Refuses to open, so the pull function is neither kept nor called.
class SilentAudio : public AudioDevice {
 public:
  bool open(Pull) override { return false; }
  void close() override {}
};

}  // namespace

struct TestPlatform::Impl : public Window {
  explicit Impl(TestPlatform& owner) : owner_(owner), driver(clock), events(clock, driver) {}

  void setTitle(std::string_view sjis) override {
    title = sjis;
    owner_.transcript().noteSjis("title", {sjis});
  }
  void show(bool v) override { shown = v; }
  bool visible() const override { return shown; }
  // `fullScreenFails` blocks only the switch to full screen, which then leaves `full` as it was;
  // going back to a window succeeds.
  bool setFullScreen(bool on) override {
    if (on && owner_.fullScreenFails) return false;
    full = on;
    return true;
  }
  bool fullScreen() const override { return full; }
  void presentBottomUp24(const uint8_t*, int, int, int, Rect, int, int) override {}
  void presentTopDown32(const uint32_t*, int, int, Rect, int, int, int) override {}
  const ClientImage& client() const override { return image; }
  void setCursor(std::shared_ptr<const CursorImage>) override {}
  MenuBar& menuBar() override { return menu; }
  void attachMenu(bool a) override { attached = a; }
  bool menuAttached() const override { return attached; }
  // An Ok box takes nothing from `answers`: with one answer queued, an Ok box followed by a YesNo
  // box gives that answer to the second.
  Answer messageBox(std::string_view title, std::string_view text, Buttons buttons, bool owned) override {
    boxes.push_back(RecordedBox{std::string(title), std::string(text), buttons, owned});
    owner_.transcript().noteSjis("msgbox", {title, text});
    if (buttons == Buttons::Ok) return Answer::Ok;
    Answer a = Answer::No;
    if (!answers.empty()) {
      a = answers.front();
      answers.pop_front();
    }
    return a;
  }
  std::optional<std::string> inputDialog(const InputRequest&) override { return std::nullopt; }

  TestPlatform& owner_;
  // The order matters: members are built in the order declared, and the driver needs the clock,
  // the queue both.
  VirtualClock clock;
  IdleDriver driver;
  EventQueue events;
  SilentAudio sound;
  ClientImage image;
  MenuBar menu;
  std::string title;
  bool shown = false, full = false, attached = false;
  std::vector<RecordedBox> boxes;
  std::deque<Answer> answers;
};

TestPlatform::TestPlatform() : impl_(std::make_unique<Impl>(*this)) { transcript_.captureInMemory(); }
// Defined here because deleting Impl needs its full definition, which the header does not have.
TestPlatform::~TestPlatform() = default;

Clock& TestPlatform::clock() { return impl_->clock; }
EventQueue& TestPlatform::queue() { return impl_->events; }
Window& TestPlatform::window() { return *impl_; }
AudioDevice& TestPlatform::audio() { return impl_->sound; }
std::vector<RecordedBox>& TestPlatform::boxes() { return impl_->boxes; }
std::deque<Answer>& TestPlatform::answers() { return impl_->answers; }
std::string TestPlatform::title() const { return impl_->title; }

}  // namespace zorv::testing
