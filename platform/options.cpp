/*
 * Builds a run's settings in layers: the defaults, then the environment, then the arguments, each
 * overwriting the one before. The first bad value ends parsing with a reason and no options at
 * all. Rules that depend on several settings are applied only after both sources are read. Call
 * parseOptions before enterGameDir, because relative file names are resolved against the working
 * directory, which enterGameDir changes for the whole process.
 */
#include "platform/options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include <unistd.h>

namespace zorv::platform {

namespace {

// An empty path means the option was not given and stays empty. Normalizing is purely textual:
// from /home/u, "out/../t.txt" becomes "/home/u/t.txt" without a look at the disk for links. If
// the lookup fails, the path is returned as it was given.
std::string absolute(const std::string& path) {
  if (path.empty()) return path;
  std::error_code ec;
  auto p = std::filesystem::absolute(path, ec);
  return ec ? path : p.lexically_normal().string();
}

bool parseMs(std::string_view text, uint32_t& out) {
  // Nine digits reach at most 999999999, which fits in 32 bits, so the sum below cannot overflow.
  // Leading zeros count towards the nine.
  if (text.empty() || text.size() > 9) return false;
  uint32_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<uint32_t>(c - '0');
  }
  // Written only on success, so a refused text leaves the caller's value as it was.
  out = v;
  return true;
}

// A scale of 1 to 4 written as digits with at most one decimal point ("2", "1.6"): no signs,
// exponents or words, which strtod would take.
bool parseScale(std::string_view text, double& out) {
  // A point needs a digit on both sides: ".5" and "2." are refused here.
  if (text.empty() || text.size() > 12 || text.front() == '.' || text.back() == '.') return false;
  int points = 0;
  for (char c : text) {
    if (c == '.') ++points;
    else if (c < '0' || c > '9') return false;
  }
  if (points > 1) return false;
  // The copy supplies the terminating zero that strtod needs and a string_view does not promise.
  const double v = std::strtod(std::string(text).c_str(), nullptr);
  // Both ends are included: "1" and "4.0" pass, "0.9" and "4.01" do not.
  if (!(v >= 1.0 && v <= 4.0)) return false;
  out = v;
  return true;
}

// A variable that is set but empty counts as unset, so it cannot blank out a default.
const char* env(const char* name) {
  const char* v = std::getenv(name);
  return (v != nullptr && *v != '\0') ? v : nullptr;
}

}  // namespace

std::optional<Options> parseOptions(int argc, char** argv, std::string* why) {
  Options o;
  auto fail = [&](std::string reason) -> std::optional<Options> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };

  // Only the exact text "0" means off; "00" or "no" switches headless on.
  if (const char* v = env("ZORV_HEADLESS")) o.headless = std::string_view(v) != "0";
  if (const char* v = env("ZORV_TAPE")) o.tape = v;
  if (const char* v = env("ZORV_TRANSCRIPT")) o.transcript = v;
  if (const char* v = env("ZORV_SHOTS")) o.shots = v;
  if (const char* v = env("ZORV_AUDIO_OUT")) o.audioOut = v;
  // Checked before the arguments are read, so a bad value here fails even when --idle-limit is
  // also given.
  if (const char* v = env("ZORV_IDLE_LIMIT")) {
    if (!parseMs(v, o.idleLimitMs)) return fail("ZORV_IDLE_LIMIT must be a number of milliseconds");
  }

  // Kept apart from gameDir because an empty argument also counts as the one folder, after which a
  // second is refused.
  bool haveDir = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    // Takes the next argument whatever it looks like and moves i past it, so "--tape --watch"
    // names a tape "--watch" and does not switch watching on.
    auto value = [&](std::string& into) -> bool {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--tape") {
      if (!value(o.tape)) return fail("--tape needs a file name");
    } else if (a == "--transcript") {
      if (!value(o.transcript)) return fail("--transcript needs a file name");
    } else if (a == "--shots") {
      if (!value(o.shots)) return fail("--shots needs a folder name");
    } else if (a == "--audio-out") {
      if (!value(o.audioOut)) return fail("--audio-out needs a file name");
    } else if (a == "--coverage") {
      if (!value(o.coverage)) return fail("--coverage needs a file name");
    } else if (a == "--warp") {
      // An empty value is an error here, while the file options above take it as not given.
      if (!value(o.warp) || o.warp.empty()) return fail("--warp needs a line (FILE:LINE) or a label (*LABEL)");
    } else if (a == "--idle-limit") {
      std::string v;
      if (!value(v) || !parseMs(v, o.idleLimitMs)) return fail("--idle-limit needs a number of milliseconds");
    } else if (a == "--scale") {
      std::string v;
      if (!value(v) || !parseScale(v, o.scale)) return fail("--scale needs a scale from 1 to 4 (such as 2 or 1.6)");
    } else if (a == "--allow-game-plugins") {
      o.allowGamePlugins = true;
    } else if (a == "--watch") {
      o.watch = true;
    } else if (a == "--help" || a == "-h") {
      // Only noted: parsing goes on, so a bad option further along still fails.
      o.help = true;
    } else if (a == "--version") {
      // A lone "-" is too short for this test and falls through to be the folder name.
      o.version = true;
    } else if (a.size() > 1 && a[0] == '-') {
      return fail("unknown option " + std::string(a));
    } else if (haveDir) {
      return fail("only one game folder may be given (" + o.gameDir + ", then " + std::string(a) + ")");
    } else {
      o.gameDir = std::string(a);
      haveDir = true;
    }
  }
  // Runs after both sources, so a tape makes the run headless even with ZORV_HEADLESS=0. Sound
  // output and coverage do not imply it.
  if (!o.tape.empty() || !o.transcript.empty() || !o.shots.empty()) o.headless = true;
  // gameDir stays as typed, since enterGameDir uses it from the same starting folder; warp is a
  // place in the scenario and is left alone too.
  o.tape = absolute(o.tape);
  o.transcript = absolute(o.transcript);
  o.shots = absolute(o.shots);
  o.audioOut = absolute(o.audioOut);
  o.coverage = absolute(o.coverage);
  return o;
}

// The name is printed and also selects the text: it must be exactly "zorvel", without a folder in
// front, for the engine's options to be listed. parseOptions itself accepts them under any name.
std::string usage(const std::string& program) {
  // Only the engine writes route coverage and loads game libraries.
  const bool engine = program == "zorvel";
  return "usage: " + program +
         " [--headless] [--tape FILE] [--transcript FILE] [--shots DIR] [--idle-limit MS]\n"
         "       [--scale S] [--audio-out FILE] " + (engine ? "[--coverage FILE] [--warp FILE:LINE|*LABEL]\n"
                                                             "       [--allow-game-plugins] [--watch] " : "") + "[GAME_DIR]\n"
         "       " + program + " --help | --version\n"
         "  GAME_DIR          the game's folder (default: the current folder)\n"
         "  --headless        run without a display or sound card, on virtual time\n"
         "  --tape FILE       input events for a headless run (see docs/testing.md)\n"
         "  --transcript FILE write what the run shows and does to FILE\n"
         "  --shots DIR       folder for the tape's screenshots\n"
         "  --idle-limit MS   end a headless run this long after its tape is used up (default 30000)\n"
         "  --scale S         headless: show the game at S times its size, 1 to 4 (default 1)\n"
         "  --audio-out FILE  also write all sound played to FILE (WAVE, 44100 Hz, 16-bit stereo)\n"
         + std::string(engine ? "  --coverage FILE   write at exit which scenario lines ran (see zorvel-check)\n"
                                "  --warp FILE:LINE  start at a line (or --warp '*LABEL' at a label): the game runs\n"
                                "                    from *start to it unseen and unheard, each choice taking an\n"
                                "                    item on the way there, and shows its page\n"
                                "  --allow-game-plugins  a headless run may load a library of the game folder\n"
                                "                    when the reader's answer (the tape's, or one kept from before) is Yes\n"
                                "  --watch           reload the scenario whenever one of its files changes (Shift+R reloads\n"
                                "                    it at any time)\n"
                              : "") +
         "  --help            show this text and end\n"
         "  --version         show the program's name and version and end\n"
         "The options can also be set as ZORV_HEADLESS=1, ZORV_TAPE, ZORV_TRANSCRIPT, ZORV_SHOTS and\n"
         "ZORV_IDLE_LIMIT, ZORV_AUDIO_OUT in the environment.\n"
         "ZORV_SCALE=fill, whole or fit sets how the window enlarges the picture for the run: filling\n"
         "the screen (the default; a whole multiple where it covers 90%), whole multiples only, or\n"
         "always the exact size.\n";
}

bool enterGameDir(const Options& options, std::string* why) {
  if (options.gameDir.empty()) return true;
  // A file manager opening a scenario file (or any file of a game) passes the file: its game is the
  // folder that holds it.
  std::string folder = options.gameDir;
  // With an error code these checks do not throw. A path that does not exist is kept unchanged,
  // and chdir below then reports why it failed.
  std::error_code ec;
  if (std::filesystem::exists(folder, ec) && !std::filesystem::is_directory(folder, ec))
    folder = std::filesystem::path(folder).parent_path().string();
  // "game/0.txt" gives "game", but a bare "0.txt" has an empty parent, which chdir would refuse;
  // its folder is the current one.
  if (folder.empty()) folder = ".";
  if (::chdir(folder.c_str()) != 0) {
    if (why) *why = "cannot enter the game folder " + folder + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace zorv::platform
