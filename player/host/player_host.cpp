#include "player/host/player_host.h"

#include "player/vm/sequence_texts.h"

namespace zorv::player {

using platform::Message;
using platform::MsgKind;

PlayerHost::PlayerHost(platform::Platform& platform) : platform_(platform) {
  pads_.reset();
  // The machine first: the display layer's start-up reports a missing CG index through it.
  machine_ = std::make_unique<Machine>(graphics_, static_cast<SequenceErrorSink&>(*this), files_);
  graphics_.attach(*machine_, files_);
  graphics_.startup();
  bootArmed_ = true;
}

PlayerHost::~PlayerHost() { stopClock(); }

int PlayerHost::run() {
  try {
    return runUntilQuit();
  } catch (const std::exception&) {
    // A failed allocation (or any other failure nothing below caught): one box, then the same end
    // as the quit message's, with the code of a failure.
    stopClock();
    platform_.window().messageBox(sequenceText(SequenceText::Title), sequenceText(SequenceText::OutOfMemory),
                                  platform::Buttons::Ok, started_);
    return 1;
  }
}

int PlayerHost::runUntilQuit() {
  platform::Window& window = platform_.window();
  window.setTitle("play");
  platform::MenuBar& menu = window.menuBar();
  size_t exitMenu = menu.addPopup("Exit");
  menu.addItem(exitMenu, "Exit", kExitCommand);
  window.attachMenu(true);
  platform::EventQueue& queue = platform_.queue();
  queue.setHandler([this](const Message& m) { handle(m); });
  startClock();
  window.show(true);
  for (;;) {
    Message m = queue.wait();
    if (m.kind == MsgKind::Quit) {
      stopClock();
      return m.a;
    }
    queue.dispatch(m);
  }
}

void PlayerHost::handle(const Message& m) {
  switch (m.kind) {
    case MsgKind::Paint: frame_.present(platform_.window(), lastChar_); break;
    case MsgKind::KeyDown: pads_.key(m.a, true); break;
    case MsgKind::KeyUp: pads_.key(m.a, false); break;
    case MsgKind::Char:
      lastChar_ = static_cast<int8_t>(m.a);
      if (lastChar_ == '\r' && started_) quit();
      break;
    case MsgKind::Command:
      if (m.a == kExitCommand &&
          platform_.window().messageBox("EXIT", "Quit the program ?", platform::Buttons::YesNo) ==
              platform::Answer::Yes)
        quit();
      break;
    case MsgKind::Close:  // closing the window destroys it
    case MsgKind::Destroy: quit(); break;
    case MsgKind::User: runFrame(); break;
    default: break;
  }
}

void PlayerHost::startClock() {
  clock_.reset();
  platform::EventQueue& queue = platform_.queue();
  // The timer's thread only adds credit and posts the frame message.
  timer_ = platform_.startFrameTimer(FrameClock::kPeriodMs, [this, &queue] {
    clock_.period([&queue] {
      queue.post(Message{MsgKind::User, 0, 0});
      return true;
    });
  });
}

void PlayerHost::stopClock() { timer_.reset(); }

void PlayerHost::quit() {
  stopClock();
  platform_.queue().post(Message{MsgKind::Quit, 0, 0});
}

int32_t PlayerHost::elapsedMs(uint32_t since) {
  return static_cast<int32_t>((platform_.clock().now() - since) & 0xFFFF);
}

void PlayerHost::runFrame() {
  started_ = true;
  ++frames_;
  platform::Clock& clock = platform_.clock();
  uint32_t t = clock.now();
  // The picture shown is the one rendered at the end of the previous frame.
  frame_.present(platform_.window(), lastChar_);
  presentMs_ = elapsedMs(t);
  t = clock.now();
  for (int i = 1; i <= FrameClock::kTicksPerFrame; ++i) {
    graphics_.setDrawTick(i == FrameClock::kTicksPerFrame);
    runTick();
  }
  machineMs_ = elapsedMs(t);
  t = clock.now();
  graphics_.render(frame_);
  renderMs_ = elapsedMs(t);
  clock_.frameDone();
}

void PlayerHost::runTick() {
  ++ticks_;
  graphics_.beginList();
  pads_.sampleControl();
  if (pads_.control().v && pads_.controlEdges().q) restartRequested_ = true;
  if (restartRequested_) {
    restartRequested_ = false;
    paused_ = false;
    pads_.reset();
    graphics_.restartReset();
    bootArmed_ = true;
    return;
  }
  if (pads_.controlEdges().q) paused_ = !paused_;
  // While paused no list completes, so the picture stays as it is.
  if (paused_) return;
  pads_.sampleGame();
  if (bootArmed_) {
    machine_->boot();
    bootArmed_ = false;
  }
  TickInputs in;
  in.machineMs = machineMs_, in.renderMs = renderMs_, in.presentMs = presentMs_;
  in.pad = pads_.game();
  in.edges = pads_.gameEdges();
  machine_->schedulerTick(in);
  graphics_.endList();
}

void PlayerHost::sequenceError(std::string_view sjisText) {
  if (endingAfterErrors_) return;
  const uint32_t now = platform_.clock().now();
  uint32_t& slot = boxTimes_[boxCount_ % kErrorBoxesPerSecond];
  const bool storm = boxCount_ >= kErrorBoxesPerSecond && now - slot < 1000;
  slot = now;
  ++boxCount_;
  // Boxes raised before the first frame have no owner window.
  platform::Window& window = platform_.window();
  if (!storm) {
    window.messageBox(sequenceText(SequenceText::Title), sjisText, platform::Buttons::Ok, started_);
    return;
  }
  endingAfterErrors_ = true;
  window.messageBox(sequenceText(SequenceText::Title), sequenceText(SequenceText::TooManyErrors),
                    platform::Buttons::Ok, started_);
  quit();
}

}  // namespace zorv::player
