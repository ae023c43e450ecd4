/*
 * Writes the transcript line first, then passes the text on as Shift-JIS; without a relay, an
 * utterance counts as spoken.
 */
#include "platform/headless/transcript_speech.h"

#include "common/sjis.h"

namespace zorv::platform {

bool TranscriptSpeech::utter(const std::string& utf8) {
  transcript_.note("speak", {utf8});
  return !relay_ || relay_->say(utf8ToSjis(utf8));
}

void TranscriptSpeech::cut() {
  transcript_.note("speak-stop");
  if (relay_) relay_->stop();
}

}  // namespace zorv::platform
