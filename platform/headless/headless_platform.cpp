#include "platform/headless/headless_platform.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "common/byte_io.h"
#include "platform/headless/headless_window.h"
#include "platform/headless/transcript_speech.h"
#include "platform/pad.h"
#include "platform/headless/tape_player.h"
#include "platform/headless/virtual_clock.h"
#include "platform/png_file.h"
#include "platform/services.h"

namespace zorv::platform {

namespace {

// The mixer is pulled in blocks of 10 ms, as a sound card with a short buffer would pull it.
constexpr uint32_t kAudioBlockMs = 10;

class HeadlessAudio : public AudioDevice {
 public:
  explicit HeadlessAudio(VirtualClock& clock) : clock_(clock) {}
  ~HeadlessAudio() override { close(); }

  bool open(Pull pull) override {
    // A second open replaces the first; without this the old timer would keep pulling with its id
    // lost.
    close();
    // Integer division: a rate of 44100 gives 441 frames a block, and a rate that is not a
    // multiple of 100 loses the fraction. Each frame is two samples, hence the doubled buffer.
    int frames = sampleRate() * static_cast<int>(kAudioBlockMs) / 1000;
    // The samples go nowhere; the buffer is cleared first so a mixer that writes nothing reads as silence.
    std::vector<int16_t> buffer(static_cast<size_t>(frames) * 2);
    // The timer owns its copies of pull and buffer, as both must outlive this call; mutable lets
    // it write into that buffer.
    id_ = clock_.every(kAudioBlockMs, [pull = std::move(pull), buffer, frames]() mutable {
      std::fill(buffer.begin(), buffer.end(), int16_t{0});
      pull(buffer.data(), frames);
    });
    return true;
  }
  void close() override {
    if (id_ != 0) clock_.cancel(id_);
    id_ = 0;
  }

 private:
  VirtualClock& clock_;
  VirtualClock::Id id_ = 0;
};

class HeadlessFrameTimer : public FrameTimer {
 public:
  HeadlessFrameTimer(VirtualClock& clock, uint32_t periodMs, std::function<void()> tick)
      : clock_(clock), id_(clock.every(periodMs, std::move(tick))) {}
  ~HeadlessFrameTimer() override { clock_.cancel(id_); }

 private:
  VirtualClock& clock_;
  VirtualClock::Id id_;
};

class HeadlessPlatform : public Platform, private QueueDriver {
 public:
  HeadlessPlatform(const HeadlessSetup& setup, std::vector<TapeEvent> events)
      : clock_(setup.clockStartMs),
        speech_(transcript_, setup.speechRelay),
        window_(transcript_, speech_, ModalAnswers{[this] { return modalAnswer(); }, [this] { return modalInput(); }},
                setup.scale),
        audio_(clock_),
        queue_(clock_, *this),
        tape_(std::move(events), setup.tapeName, setup.idleLimitMs),
        shotsDir_(setup.shotsDir.empty() ? "." : setup.shotsDir),
        idleLimit_(setup.idleLimitMs) {
    clock_.setAdvanceHook([this] { watchIdleLimit(); });
    clock_.setMoveObserver(setup.watch.timePasses);
    window_.setPresentObserver(setup.watch.presented);
  }
  ~HeadlessPlatform() override {
    if (pointerTimer_ != 0) clock_.cancel(pointerTimer_);
    capture_.reset();  // it writes through audio_
    clock_.setAdvanceHook(nullptr);
    clock_.setMoveObserver(nullptr);
  }

  Clock& clock() override { return clock_; }
  EventQueue& queue() override { return queue_; }
  Window& window() override { return window_; }
  AudioDevice& device() override { return audio_; }
  std::unique_ptr<FrameTimer> startFrameTimer(uint32_t periodMs, std::function<void()> tick) override {
    return std::make_unique<HeadlessFrameTimer>(clock_, periodMs, std::move(tick));
  }
  bool headless() const override { return true; }
  bool watchFolder(const std::string&, std::string*) override {
    watch_ = FolderWatch::manual();
    return true;
  }
  Speech& speech() override { return speech_; }

 private:
  // QueueDriver. Tape input arrives only at idle points, so pump has nothing to move.
  void pump(EventQueue&) override {}
  void emptyPoll(EventQueue&) override { idlePoint(); }
  void waitForInput(EventQueue&, uint32_t) override { idlePoint(); }
  bool virtualTime() const override { return true; }
  // Counts User messages as frames; the tape is given this count along with the elapsed time
  // whenever it is asked for something.
  void taken(const Message& m) override {
    if (m.kind == MsgKind::User) ++frames_;
  }
  void signalled(const char* name) override { transcript_.note("signal", {name}); }

  // Each idle point does one thing. An event is delivered without moving time, so events due in
  // the same millisecond come out at successive idle points. The timeout given to waitForInput
  // plays no part.
  void idlePoint() {
    const TapeEvent* ev = nullptr;
    switch (tape_.poll(clock_.elapsed(), frames_, &ev)) {
      case TapePlayer::Due::Event:
        deliver(*ev);
        return;
      case TapePlayer::Due::End:
        transcript_.note("tape-end");
        tapeEndAt_ = clock_.elapsed();
        return;
      case TapePlayer::Due::Nothing:
        clock_.advance(1);
        return;
    }
  }

  void deliver(const TapeEvent& ev) {
    auto post = [&](MsgKind k, int32_t a = 0, int32_t b = 0) { queue_.post(Message{k, a, b}); };
    if (ev.op == TapeOp::Click || ev.op == TapeOp::RClick || ev.op == TapeOp::Move || ev.op == TapeOp::Down ||
        ev.op == TapeOp::Up) {
      pointerX_ = ev.x;
      pointerY_ = ev.y;
    }
    switch (ev.op) {
      case TapeOp::Click:
      case TapeOp::RClick: {
        bool left = ev.op == TapeOp::Click;
        post(MsgKind::MouseMove, ev.x, ev.y);
        post(left ? MsgKind::LButtonDown : MsgKind::RButtonDown, ev.x, ev.y);
        post(left ? MsgKind::LButtonUp : MsgKind::RButtonUp, ev.x, ev.y);
        break;
      }
      case TapeOp::Move:
        post(MsgKind::MouseMove, ev.x, ev.y);
        break;
      case TapeOp::Down:
        post(MsgKind::LButtonDown, ev.x, ev.y);
        break;
      case TapeOp::Up:
        post(MsgKind::LButtonUp, ev.x, ev.y);
        break;
      case TapeOp::Wheel:
        post(MsgKind::MouseWheel, ev.code);
        break;
      case TapeOp::Char:
        post(MsgKind::Char, ev.code);
        break;
      case TapeOp::Key:
        post(ev.down ? MsgKind::KeyDown : MsgKind::KeyUp, ev.code);
        break;
      case TapeOp::Pad:
        padButton(static_cast<PadButton>(ev.code), ev.down);
        break;
      case TapeOp::Stick:
        stick(ev.code, ev.x / 1000.0, ev.y / 1000.0);
        break;
      case TapeOp::Menu:
        post(MsgKind::Command, ev.code);
        break;
      case TapeOp::Close:
        post(MsgKind::Close);
        break;
      case TapeOp::Shot:
        shot(ev.text);
        break;
      case TapeOp::Edit:
        editFile(ev.text, ev.source);
        break;
      case TapeOp::Answer:  // held by the tape player for the next box
      case TapeOp::Input:
      case TapeOp::InputCancel:
      case TapeOp::Sleep:  // only delays
      case TapeOp::Frames:
        break;
    }
  }

  // A pad button as the key it stands for; Enter is a typed character too, as the SDL window makes it.
  // There is no menu strip here: Start reaches nothing.
  void padButton(PadButton b, bool down) {
    const PadAction a = padAction(b);
    if (a.kind == PadAction::Kind::Wheel) {
      if (down) queue_.post(Message{MsgKind::MouseWheel, a.code, 0});
      return;
    }
    if (a.code == key::F10) return;
    queue_.post(Message{down ? MsgKind::KeyDown : MsgKind::KeyUp, a.code, 0});
    if (down && a.code == key::Enter) queue_.post(Message{MsgKind::Char, '\r', 0});
  }

  // The left stick presses the arrows; the right one moves the pointer while it is held over, one
  // step each 16 ms of virtual time.
  void stick(int32_t which, double x, double y) {
    if (which == 0) {
      for (const auto& [vk, down] : arrows_.move(x, y)) queue_.post(Message{down ? MsgKind::KeyDown : MsgKind::KeyUp, vk, 0});
      return;
    }
    pointer_.move(x, y);
    if (pointer_.moving() && pointerTimer_ == 0) {
      pointerTimer_ = clock_.every(kPointerStepMs, [this] {
        pointer_.step(kPointerStepMs, pointerX_, pointerY_);
        queue_.post(Message{MsgKind::MouseMove, pointerX_, pointerY_});
      });
    } else if (!pointer_.moving() && pointerTimer_ != 0) {
      clock_.cancel(pointerTimer_);
      pointerTimer_ = 0;
    }
  }

  void shot(const std::string& name) {
    std::string why;
    // At a scale above 1 the picture is what the window shows there; at 1 the client itself.
    int width = kClientWidth, height = kClientHeight;
    std::vector<uint32_t> scaled;
    if (const ScaledClient* s = window_.scaled()) scaled = s->shown(width, height);
    const uint32_t* pixels = scaled.empty() ? window_.client().data() : scaled.data();
    if (writePng(shotsDir_ + "/" + name + ".png", pixels, width, height, &why)) {
      transcript_.note("shot", {name});
    } else {
      std::fprintf(stderr, "headless: shot %s: %s\n", name.c_str(), why.c_str());
      transcript_.note("shot-error", {name, why});
    }
  }

  // The tape's edit: the file is replaced whole, as an editor saving it would, and a watch hears of it.
  void editFile(const std::string& name, const std::string& source) {
    std::string why;
    std::optional<std::vector<uint8_t>> bytes = readFile(source, &why);
    if (!bytes || !writeFile(name, *bytes, &why)) {
      std::fprintf(stderr, "headless: edit %s: %s\n", name.c_str(), why.c_str());
      transcript_.note("edit-error", {name, why});
      return;
    }
    transcript_.note("edit", {name});
    if (!watch_) return;
    watch_->add(name);
    if (!queue_.pending(kindBit(MsgKind::FileChanged))) queue_.post(Message{MsgKind::FileChanged, 0, 0});
  }

  // A modal box runs its own message loop, so opening one is an idle point: it costs 1 ms, which also
  // keeps a program that reopens a refused box forever moving towards its idle limit.
  std::optional<Answer> modalAnswer() {
    auto a = tape_.takeAnswer(clock_.elapsed(), frames_);
    clock_.advance(1);
    return a;
  }
  std::optional<std::optional<std::string>> modalInput() {
    auto in = tape_.takeInput(clock_.elapsed(), frames_);
    clock_.advance(1);
    return in;
  }

  void watchIdleLimit() {
    if (!tape_.ended() || stage_ == 3) return;
    uint64_t after = clock_.elapsed() - tapeEndAt_;
    // With a limit of 30000 the steps come at 30000, 60000 and 90000 ms after tapeEndAt_. The
    // product is taken in 64 bits, as three times a large 32-bit limit would wrap.
    if (after < uint64_t{idleLimit_} * (stage_ + 1)) return;
    ++stage_;
    if (stage_ == 1) {
      queue_.post(Message{MsgKind::Destroy, 0, 0});
    } else if (stage_ == 2) {
      std::fprintf(stderr, "headless: the program did not end %u ms after its tape; posting Quit\n", idleLimit_);
      queue_.post(Message{MsgKind::Quit, 0, 0});
    } else {
      std::fprintf(stderr,
                   "headless: the program still runs %llu ms of virtual time after its tape ended "
                   "(three idle limits); ending it with code %d\n",
                   static_cast<unsigned long long>(after), kHungExitCode);
      transcript_.note("exit", {std::to_string(kHungExitCode)});
      // _Exit runs no destructors and need not flush stdio, so open streams are flushed here or
      // their last lines could be lost.
      std::fflush(nullptr);
      std::_Exit(kHungExitCode);
    }
  }

  VirtualClock clock_;
  TranscriptSpeech speech_;
  HeadlessWindow window_;
  HeadlessAudio audio_;
  EventQueue queue_;
  TapePlayer tape_;
  std::string shotsDir_;
  uint32_t idleLimit_;
  uint64_t frames_ = 0;
  uint64_t tapeEndAt_ = 0;
  int stage_ = 0;  // idle-limit steps taken after the tape ended
  static constexpr uint32_t kPointerStepMs = 16;
  int32_t pointerX_ = 0, pointerY_ = 0;  // where the tape last put the pointer
  StickArrows arrows_;
  StickPointer pointer_;
  VirtualClock::Id pointerTimer_ = 0;
};

}  // namespace

std::unique_ptr<Platform> createHeadlessPlatform(const HeadlessSetup& setup, std::string* why) {
  auto fail = [&](std::string reason) -> std::unique_ptr<Platform> {
    if (why) *why = std::move(reason);
    return nullptr;
  };
  // The tape is parsed before anything is created, so a bad line leaves no folder or transcript
  // behind. parseTape fills in why itself.
  auto events = parseTape(setup.tapeText, setup.tapeName, why);
  if (!events) return nullptr;
  if (!setup.shotsDir.empty() && !makeFolders(setup.shotsDir))
    return fail("cannot make the shots folder " + setup.shotsDir);
  auto p = std::make_unique<HeadlessPlatform>(setup, std::move(*events));
  if (setup.transcriptInMemory) p->transcript().captureInMemory();
  std::string reason;
  if (!setup.transcriptPath.empty() && !p->transcript().open(setup.transcriptPath, &reason))
    return fail("cannot create the transcript " + setup.transcriptPath + ": " + reason);
  return p;
}

}  // namespace zorv::platform
