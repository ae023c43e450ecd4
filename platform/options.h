// The command line shared by all three programs:
//   PROGRAM [--headless] [--tape FILE] [--transcript FILE] [--shots DIR] [--idle-limit MS]
//           [--scale S] [--audio-out FILE] [--coverage FILE] [--warp FILE:LINE|*LABEL] [--allow-game-plugins]
//           [--watch] [GAME_DIR]
//   PROGRAM --help | --version
// Each option can also come from the environment (ZORV_HEADLESS=1, ZORV_TAPE, ZORV_TRANSCRIPT,
// ZORV_SHOTS, ZORV_IDLE_LIMIT, ZORV_AUDIO_OUT); the command line wins. --tape, --transcript and --shots imply the
// headless backend. File names are made absolute before the program changes into GAME_DIR.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zorv::platform {

struct Options {
  bool headless = false;
  std::string tape;        // input tape file
  std::string transcript;  // transcript file
  std::string shots;       // folder for screenshots
  uint32_t idleLimitMs = 30000;
  double scale = 1.0;      // headless: the output scale the window shows the game at, 1 to 4
  std::string audioOut;    // WAVE file receiving everything the mixer produces
  std::string coverage;    // the engine writes which scenario lines ran here at exit
  std::string warp;        // the engine runs on to this line ("0.txt:12" or "*label") unseen
  // A headless run may ask (the tape answers) whether to load a library of the game folder; without
  // it a headless run never loads one.
  bool allowGamePlugins = false;
  // The engine reloads its scenario when one of the scenario files in the game folder changes.
  bool watch = false;
  std::string gameDir;     // empty: the current folder
  bool help = false;
  bool version = false;     // --version: show the version line and end
};

// Nothing plus a reason ("unknown option --x", "--idle-limit needs a number of milliseconds").
std::optional<Options> parseOptions(int argc, char** argv, std::string* why);

// The usage text for --help and errors.
std::string usage(const std::string& program);

// Changes into options.gameDir when one was given (the folder holding it when it names a file).
// False with a reason when it cannot.
bool enterGameDir(const Options& options, std::string* why);

}  // namespace zorv::platform
