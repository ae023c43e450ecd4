// Playback of a tape: which event is due at an idle point, and the answers held for the next modal
// box. Pure bookkeeping over virtual time and the count of frames taken; the platform does the
// delivering.
//
// Timing: the `sleep` and `frames` lines before an event add up to its delay, counted from the moment
// the previous event was delivered (the start of the run for the first): the event is due once that
// many virtual milliseconds have passed and that many frame messages have been taken. A frames wait
// that is not met within `giveUpMs` after its sleeps gives up with a warning, so a tape that waits for
// frames a program never sends cannot stall a run. The lines after the last event delay the end of the
// tape in the same way.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/tape.h"

namespace zorv::platform {

class TapePlayer {
 public:
  TapePlayer(std::vector<TapeEvent> events, std::string tapeName, uint32_t giveUpMs);

  enum class Due { Nothing, Event, End };
  // At an idle point: Event (with *event set) when the next event is due; End once, when the tape is
  // used up; otherwise Nothing. A delivered `answer` or `input` event is also held for the next box.
  Due poll(uint64_t nowMs, uint64_t frames, const TapeEvent** event);

  // The answer for a message box that opens now: one held from an earlier `answer`, else the tape's
  // next event when it is an `answer` (taken out of turn, with the waits before it), else nothing.
  std::optional<Answer> takeAnswer(uint64_t nowMs, uint64_t frames);
  // The same for an input dialog: the text (UTF-8) or nullopt for cancel; nothing when no input waits.
  std::optional<std::optional<std::string>> takeInput(uint64_t nowMs, uint64_t frames);

  bool ended() const { return ended_; }

 private:
  // Index of the first event at or after cursor_ that is not a wait (events_.size() at the end).
  size_t nextDelivered() const;
  void consume(size_t index, uint64_t nowMs, uint64_t frames);
  void hold(const TapeEvent& ev);

  std::vector<TapeEvent> events_;
  std::string tapeName_;
  uint32_t giveUpMs_;
  size_t cursor_ = 0;
  uint64_t lastAt_ = 0;
  uint64_t framesAt_ = 0;
  bool ended_ = false;
  std::deque<Answer> answers_;
  std::deque<std::optional<std::string>> inputs_;
};

}  // namespace zorv::platform
