/*
 * Walks through a parsed tape and tells its caller what to deliver and when. poll() steps past the
 * waits to the next real event, while takeAnswer() and takeInput() let a box pull its reply,
 * either from the queues poll() fills or straight off the tape. All three share one cursor and one
 * pair of marks, the time and frame count at the last event taken, from which the next delay is
 * measured.
 */
#include "platform/headless/tape_player.h"

#include <cstdio>

namespace zorv::platform {

TapePlayer::TapePlayer(std::vector<TapeEvent> events, std::string tapeName, uint32_t giveUpMs)
    : events_(std::move(events)), tapeName_(std::move(tapeName)), giveUpMs_(giveUpMs) {}

size_t TapePlayer::nextDelivered() const {
  size_t i = cursor_;
  while (i < events_.size() && isWait(events_[i].op)) ++i;
  return i;
}

void TapePlayer::consume(size_t index, uint64_t nowMs, uint64_t frames) {
  cursor_ = index + 1;
  lastAt_ = nowMs;
  framesAt_ = frames;
}

void TapePlayer::hold(const TapeEvent& ev) {
  if (ev.op == TapeOp::Answer) answers_.push_back(ev.answer);
  if (ev.op == TapeOp::Input) inputs_.push_back(ev.text);
  if (ev.op == TapeOp::InputCancel) inputs_.push_back(std::nullopt);
}

TapePlayer::Due TapePlayer::poll(uint64_t nowMs, uint64_t frames, const TapeEvent** event) {
  if (ended_) return Due::Nothing;
  uint64_t ms = 0, needFrames = 0;
  const TapeEvent* framesLine = nullptr;
  size_t target = cursor_;
  for (; target < events_.size() && isWait(events_[target].op); ++target) {
    const TapeEvent& w = events_[target];
    if (w.op == TapeOp::Sleep) ms += w.count;
    if (w.op == TapeOp::Frames) {
      needFrames += w.count;
      framesLine = &w;
    }
  }
  // Counted from when the last event was taken, not from when it fell due. With that at 1000 ms,
  // sleeps of 500 and 250 make the next event due at 1750.
  uint64_t waited = nowMs - lastAt_;
  if (waited < ms) return Due::Nothing;
  uint64_t came = frames - framesAt_;
  if (came < needFrames) {
    // This cannot underflow, since waited has already reached ms. framesLine is set too, because
    // needFrames above zero means a frames line was met.
    if (waited - ms < giveUpMs_) return Due::Nothing;
    std::fprintf(stderr, "%s:%d: only %llu of %llu frames came in %llu ms; going on with the tape\n",
                 tapeName_.c_str(), framesLine->line, static_cast<unsigned long long>(came),
                 static_cast<unsigned long long>(needFrames), static_cast<unsigned long long>(waited));
  }
  if (target == events_.size()) {
    cursor_ = target;
    ended_ = true;
    return Due::End;
  }
  consume(target, nowMs, frames);
  hold(events_[target]);
  *event = &events_[target];
  return Due::Event;
}

std::optional<Answer> TapePlayer::takeAnswer(uint64_t nowMs, uint64_t frames) {
  if (!answers_.empty()) {
    Answer a = answers_.front();
    answers_.pop_front();
    return a;
  }
  size_t i = nextDelivered();
  // When the next event is something else the cursor stays put, so the waits before it still count
  // for poll().
  if (ended_ || i == events_.size() || events_[i].op != TapeOp::Answer) return std::nullopt;
  consume(i, nowMs, frames);
  return events_[i].answer;
}

std::optional<std::optional<std::string>> TapePlayer::takeInput(uint64_t nowMs, uint64_t frames) {
  if (!inputs_.empty()) {
    auto in = std::make_optional(std::move(inputs_.front()));
    inputs_.pop_front();
    return in;
  }
  size_t i = nextDelivered();
  if (ended_ || i == events_.size()) return std::nullopt;
  const TapeEvent& ev = events_[i];
  if (ev.op != TapeOp::Input && ev.op != TapeOp::InputCancel) return std::nullopt;
  consume(i, nowMs, frames);
  // The outer optional says a reply was found; the empty inner one says it was a cancel.
  if (ev.op == TapeOp::InputCancel) return std::make_optional(std::optional<std::string>());
  return std::make_optional(std::make_optional(ev.text));
}

}  // namespace zorv::platform
