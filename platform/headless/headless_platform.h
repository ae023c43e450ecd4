// The test backend: no display, no sound card, virtual time, input from a tape, a transcript and PNG
// screenshots of what the window shows. docs/testing.md describes a headless run for test authors.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "platform/speech.h"

namespace zorv::platform {

// What a test may watch of a run as it happens, beyond the transcript and the tape's screenshots
// (docs/testing.md): enough to look at the window at any virtual moment, even in the middle of a sleep,
// and to count what was presented. Programs leave both empty.
struct HeadlessWatch {
  // Virtual time is about to move on from `fromMs` to `toMs` (milliseconds since the run started, as
  // the clock's elapsed time counts them); the window still shows what it showed at fromMs.
  std::function<void(uint64_t fromMs, uint64_t toMs)> timePasses;
  // The program has just presented into the window (either kind of present).
  std::function<void()> presented;
};

// What a headless run is given. Tests build one directly; programs get it from their Options.
struct HeadlessSetup {
  std::string tapeText;           // the tape's lines (empty: no input at all)
  std::string tapeName = "tape";  // the name tape errors give
  std::string transcriptPath;     // empty: no transcript file
  bool transcriptInMemory = false;  // keep the transcript for Transcript::captured()
  std::string shotsDir;           // where `shot NAME` writes NAME.png (the current folder when empty)
  uint32_t idleLimitMs = 30000;
  uint32_t clockStartMs = 0;      // what Clock::now() says at the start (tests cross the 32-bit wrap)
  double scale = 1.0;             // the window's output scale (1 to 4): what `shot` writes
  HeadlessWatch watch;
  // A speech service that hears every utterance too, and whose reach is the run's (a test's real
  // daemon); none: speech is the transcript alone and always there.
  std::shared_ptr<Speech> speechRelay;
};

// The headless run's steps once its tape is used up (the `tape-end` line), in virtual time after it:
// at one idle limit Destroy is posted (the program's normal shutdown), at two Quit, and at three the
// process ends with kHungExitCode and a message on stderr. One step at most is taken per time the
// clock moves, so that even a limit of 0 gives the program a chance to end by itself.
constexpr int kHungExitCode = 3;

// Nothing plus a reason when the tape has a bad line ("tape:3: unknown event 'clik'"), the transcript
// cannot be created or the shots folder cannot be made.
std::unique_ptr<Platform> createHeadlessPlatform(const HeadlessSetup& setup, std::string* why);

}  // namespace zorv::platform
