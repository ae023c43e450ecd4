// The one narrow interface between the programs and the machine. Engine and player code see only this
// folder's headers; the SDL2 backend (platform/sdl) and the headless test backend (platform/headless)
// implement it. Everything runs on the program's thread except the frame timer's ticks and the audio
// device's pulls.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio_device.h"
#include "platform/clock.h"
#include "platform/event_queue.h"
#include "platform/folder_watch.h"
#include "platform/frame_timer.h"
#include "platform/options.h"
#include "platform/speech.h"
#include "platform/transcript.h"
#include "platform/window.h"

namespace zorv::platform {

class Platform {
 public:
  virtual ~Platform() = default;

  virtual Clock& clock() = 0;
  virtual EventQueue& queue() = 0;
  virtual Window& window() = 0;
  // The sound output; with an audio capture (--audio-out) everything pulled from it also goes to the
  // capture's file.
  AudioDevice& audio() { return capture_ ? *capture_ : device(); }
  // Starts the capture; false with a reason when its file cannot be created.
  bool captureAudio(const std::string& path, std::string* why);
  // Starts a periodic callback (see FrameTimer); nothing when no timer can run.
  virtual std::unique_ptr<FrameTimer> startFrameTimer(uint32_t periodMs, std::function<void()> tick) = 0;
  virtual bool headless() const = 0;
  // Self-voicing: the desktop's speech service (the transcript, headless).
  virtual Speech& speech() = 0;

  // Starts watching the files of `folder` (`--watch`): from then on a change posts one FileChanged
  // message (no second one while one waits) and takeFileChanges hands out the names of the files
  // changed since its last call. False with a reason when the folder cannot be watched.
  virtual bool watchFolder(const std::string& folder, std::string* why) = 0;
  std::vector<std::string> takeFileChanges() { return watch_ ? watch_->take() : std::vector<std::string>{}; }

  Transcript& transcript() { return transcript_; }
  // The program is ending with this code: writes the transcript's "exit" line. Call once, last. The
  // code to end with: a run whose transcript could not be written wholly does not end as a success.
  int recordExit(int code) {
    transcript_.note("exit", {std::to_string(code)});
    return transcript_.failed() && code == 0 ? 1 : code;
  }

 protected:
  virtual AudioDevice& device() = 0;

  Transcript transcript_;
  std::unique_ptr<AudioDevice> capture_;
  std::unique_ptr<FolderWatch> watch_;
};

// The backend the options choose (headless when asked for, else SDL2). Nothing plus a reason when it
// cannot start (no display, unreadable tape, transcript not writable).
std::unique_ptr<Platform> createPlatform(const Options& options, std::string* why);

}  // namespace zorv::platform
