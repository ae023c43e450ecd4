/*
 * Keeps two flags between callers and the backend, so utter and cut run only while voicing is on.
 */
#include "platform/speech.h"

#include "common/sjis.h"

namespace zorv::platform {

void Speech::setVoicing(bool on) {
  // Must precede clearing voicing_, because stop does nothing once it is false.
  if (!on) stop();
  voicing_ = on;
}

bool Speech::say(std::string_view sjis) {
  if (!voicing_ || sjis.empty()) return true;
  if (!utter(sjisToUtf8(sjis))) {
    voicing_ = saying_ = false;
    return false;
  }
  saying_ = true;
  return true;
}

void Speech::stop() {
  if (!voicing_ || !saying_) return;
  saying_ = false;
  cut();
}

}  // namespace zorv::platform
