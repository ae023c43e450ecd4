// The headless run's speech service is its transcript, as its sound output is the capture: a line
// "speak TEXT" for every utterance and "speak-stop" for every cut, whether or not a speech daemon
// runs. A test that wants a real daemon to hear the run too gives it a relay, which also decides
// whether speech can be reached.
#pragma once

#include <memory>

#include "platform/speech.h"
#include "platform/transcript.h"

namespace zorv::platform {

class TranscriptSpeech final : public Speech {
 public:
  TranscriptSpeech(Transcript& transcript, std::shared_ptr<Speech> relay)
      : transcript_(transcript), relay_(std::move(relay)) {}

  bool reach(std::string* why) override {
    if (!relay_) return true;
    if (!relay_->reach(why)) return false;
    relay_->setVoicing(true);
    return true;
  }

 protected:
  bool utter(const std::string& utf8) override;
  void cut() override;

 private:
  Transcript& transcript_;
  std::shared_ptr<Speech> relay_;
};

}  // namespace zorv::platform
