// Self-voicing: what the programs show, read aloud by the desktop's speech service for readers who
// cannot see the screen. The engine decides what is said (the text of a page, the choices, the
// buttons); the window says its own menus and boxes. Texts come in as Shift-JIS, like every text at
// the platform's boundary.
#pragma once

#include <string>
#include <string_view>

namespace zorv::platform {

class Speech {
 public:
  virtual ~Speech() = default;

  // Connects to the speech service unless already connected; false with the reason when it cannot be
  // reached. Nothing is said until the reader switches voicing on.
  virtual bool reach(std::string* why) = 0;

  // Self-voicing on or off. Switching it off cuts off what is being said.
  void setVoicing(bool on);
  bool voicing() const { return voicing_; }

  // Says a Shift-JIS text after whatever is being said (nothing while voicing is off or for an empty
  // text). False only when the service was lost on the way: voicing is off from then on.
  bool say(std::string_view sjis);
  // Cuts off the utterance in progress and drops those waiting; nothing when nothing was said since
  // the last stop.
  void stop();

 protected:
  // The backend's half: one utterance in UTF-8 (false: the service is gone), and the cut.
  virtual bool utter(const std::string& utf8) = 0;
  virtual void cut() = 0;

 private:
  bool voicing_ = false;
  bool saying_ = false;  // something was said since the last stop
};

}  // namespace zorv::platform
