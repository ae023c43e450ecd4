#include "platform/speech/speech_dispatcher.h"

#include <speech-dispatcher/libspeechd.h>

#include <signal.h>

#include <cstdlib>

namespace zorv::platform {

namespace {

class SpeechDispatcher final : public Speech {
 public:
  ~SpeechDispatcher() override { drop(); }

  bool reach(std::string* why) override {
    if (connection_) return true;
    // A daemon that goes away mid-run must cost the reader the voice, not the game: a write to its
    // closed socket fails instead of ending the process.
    ::signal(SIGPIPE, SIG_IGN);
    char* error = nullptr;
    connection_ = spd_open2("zorvel", "reader", nullptr, SPD_MODE_SINGLE, nullptr, 1, &error);
    if (!connection_) {
      if (why) *why = error && *error ? error : "speech-dispatcher could not be reached";
      std::free(error);
      return false;
    }
    std::free(error);
    // The games are Japanese; the voice and rate stay what the reader set for the daemon.
    spd_set_language(connection_, "ja");
    return true;
  }

 protected:
  bool utter(const std::string& utf8) override {
    if (!connection_) return false;
    // Utterances of this priority wait for one another in order, and a cut drops them all.
    if (spd_say(connection_, SPD_MESSAGE, utf8.c_str()) < 0) {
      drop();
      return false;
    }
    return true;
  }
  void cut() override {
    if (connection_ && spd_cancel(connection_) != 0) drop();
  }

 private:
  void drop() {
    if (connection_) spd_close(connection_);
    connection_ = nullptr;
  }

  SPDConnection* connection_ = nullptr;
};

}  // namespace

std::unique_ptr<Speech> createSpeechDispatcher() { return std::make_unique<SpeechDispatcher>(); }

}  // namespace zorv::platform
