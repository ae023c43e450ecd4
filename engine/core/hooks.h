// Where the subsystems plug into the host's sequences, the window procedure and the statement loop.
//
// Lists (std::vector<Hook>) run every entry, in the order the entries were added; installSubsystems()
// (engine/host/subsystems.cpp) adds them once, before the program starts, and writes the order of
// each ordered list down there. Services are single: each starts as a default that does nothing (or
// answers "not available"), so a call site just calls; one subsystem may claim a service, and a
// second claim stops the start-up with a message naming both claimants.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/message.h"

namespace zorv::engine {

struct Engine;
struct Surface;
struct InclusiveRect;

using Hook = void (*)(Engine&);

// A second claim of a single service: a fault of the build, reported at start-up.
struct ServiceClash : std::logic_error {
  using std::logic_error::logic_error;
};

template <class Fn>
class Service {
 public:
  Service(std::string_view name, Fn byDefault) : name_(name), call(byDefault) {}

  // Makes `fn` the service; throws ServiceClash when `by` is not the first to claim it.
  void claim(std::string_view by, Fn fn) {
    if (!owner_.empty()) {
      throw ServiceClash("the service " + std::string(name_) + " is claimed by " + std::string(owner_) +
                         " and again by " + std::string(by));
    }
    owner_ = by;
    call = fn;
  }
  // Puts `fn` in place of whoever serves now: for tests that stand in for a subsystem's service
  // (never used by the program, where two claims are a fault).
  void standIn(std::string_view by, Fn fn) {
    owner_ = by;
    call = fn;
  }
  std::string_view owner() const { return owner_; }

 private:
  std::string_view name_;
  std::string_view owner_;  // empty while the default serves

 public:
  Fn call;
};

// Archives: a file missing on disk extracted from the game's archives into the temporary folder. On
// success `name` (Shift-JIS, as the script wrote it) becomes the extracted copy's path, which the
// caller deletes. Without archives, never.
using ExtractFromArchive = bool (*)(Engine&, std::string& name);

// The file log: the picture names a game has shown.
struct FileLog {
  // Adds a picture's name, when the log is on and the name not yet in it.
  void (*note)(Engine&, std::string_view name);
  // Whether the log holds this name (the `fchk` condition).
  bool (*has)(Engine&, std::string_view name);
};

// Image plug-ins: reads the picture at `path` with the first registered plug-in (in registration
// order) that reads this lower-case extension. NotMine: no plug-in reads it; Failed: the plug-in or
// its export is missing, or it gave no picture (the Surface is left empty).
enum class ImageRead : uint8_t { NotMine, Loaded, Failed };
using ReadWithImagePlugin = ImageRead (*)(Engine&, Surface& s, const std::string& path, std::string_view extension);

// The message window as the pictures see it: taken off the picture with the window effect (when it is
// shown and may be hidden; called first by every layer command and by the effect operands), and
// drawn with its text over a region of the compose picture (the last step of composition).
struct MessageWindow {
  Hook hide;
  void (*compose)(Engine&, const InclusiveRect& region);
};

struct EngineHooks {
  EngineHooks();

  // Program start, once per run: the configuration file.
  std::vector<Hook> readConfig;

  // Start-up sequence, repeated after every `definereset`.
  std::vector<Hook> startDefaults;   // each subsystem's start values
  std::vector<Hook> createSurfaces;  // the screen pictures and the text layers
  std::vector<Hook> readGlobals;     // the global variables from their file
  std::vector<Hook> clearTables;     // tables the define block fills (the effect table)
  std::vector<Hook> afterDefine;     // file log, stored settings

  // Ordered lists (their order is written in installSubsystems).
  // Stop CD, MIDI, WAVE, MP3 and the movie and delete the movie's temporary file: at start-up, at
  // every reset, after an error box and at the shutdown.
  std::vector<Hook> stopMedia;
  // The reset of the game block: each subsystem's reset values (text window, history, cursors,
  // links, right-click menu, pictures) and a black screen.
  std::vector<Hook> reset;
  // Shutdown: global variables, settings and file log written.
  std::vector<Hook> writeAtExit;

  // The saved state: refreshes each subsystem's part of the page-top copy at the top of a page (the
  // save slots write that copy and read it back in one routine of their own).
  std::vector<Hook> takeSnapshot;
  // A display line is about to start a page: the page-top copy holds the page's start.
  std::vector<Hook> pageBegins;

  // A warp arrived at its line (or gave up): each subsystem shows what the run on the way left
  // unshown (the page from that line on, the whole screen, the music that should be playing).
  std::vector<Hook> warpArrived;
  // The screen's twins were made anew at another factor (sharp_screen.h): what is drawn sharp over
  // the pictures is drawn again at it.
  std::vector<Hook> outputScaleChanged;

  // Window procedure.
  std::vector<Hook> timer;  // window timer 1, every 100 ms
  std::vector<void (*)(Engine&, const platform::Message&)> mediaNotify;

  // Single services, each with its default.
  Service<Hook> paint;        // copy the front picture to the window; by default nothing
  Service<Hook> animateTick;  // one step of the pictures' animations, run by every wait
  // Milliseconds until animateTick has a cell to change, so that waits sleep until then; by default
  // nothing animates (UINT32_MAX).
  Service<uint32_t (*)(Engine&)> nextAnimation;
  // True while the text window's cursor stands at the top of an empty page. Without a message drawer
  // nothing is ever drawn, so by default the page is always at its top.
  Service<bool (*)(Engine&)> atPageTop;
  // Draws one expanded display line (Shift-JIS); by default it goes only to the transcript.
  Service<void (*)(Engine&, std::string_view line)> showText;
  Service<MessageWindow> messageWindow;  // by default never shown
  // The system functions a right click or `systemcall` opens: selector kRightClick is a right click,
  // kWheelLookback the wheel turned up in a text's wait, kReaderLoad the reader's own load, 0..5 a
  // function code. Callers then look at e.script.resetRequested and e.script.loadPerformed. By
  // default a right click opens nothing.
  static constexpr int kRightClick = -1;
  static constexpr int kWheelLookback = -2;
  // The load the reader asked for (ReaderState::loadAsked), served whatever the game did with its menu.
  static constexpr int kReaderLoad = -3;
  Service<void (*)(Engine&, int selector)> systemMenu;
  // The lookback screen over the message history; false when it showed nothing (no page yet). By
  // default there is no history to show.
  Service<bool (*)(Engine&)> showLookback;
  // Goes back the given number of pages, as a load of that page's start would (then
  // e.script.loadPerformed is set); by default there are no pages to go back to.
  Service<void (*)(Engine&, int pages)> goBack;
  // Loads the scenario again from disk and takes the reader back to the top of the page being read
  // (e.reader.reloadAsked asked for it); callers then look at e.script.loadPerformed. By default
  // nothing is reloaded.
  Service<Hook> reloadScenario;
  // The script file, line and excerpt of the current position, for the error box; by default none.
  Service<std::string (*)(const Engine&)> whereText;
  // Shows the error box's title and composed text; by default the platform's message box. A tool
  // that reads a scenario without running it stands in one that throws, to go on after the report.
  Service<void (*)(Engine&, std::string_view title, std::string_view text)> showError;
  // The shutdown every end of the program goes through; it ends by throwing ProgramEnd. By default
  // the program just ends.
  Service<Hook> shutdown;
  // The installed font faces the font menu lists, in the order they are offered; by default the
  // platform's fixed-pitch Japanese faces.
  Service<std::vector<std::string> (*)(Engine&)> installedFonts;

  // Files and pictures a script names, grouped by what provides them; by default there are none.
  Service<ExtractFromArchive> archives;
  Service<FileLog> fileLog;
  Service<ReadWithImagePlugin> imagePlugins;
};

void runHooks(Engine& engine, const std::vector<Hook>& hooks);

}  // namespace zorv::engine
