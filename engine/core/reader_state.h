// What the reader does and has chosen: the input flags the window procedure sets, the reading modes
// and settings of the menu bar. It lives below every subsystem so that the waits of each (text,
// choices, menus, movies) read the same flags and take a click once it has served, without reaching
// up into the host that owns the window procedure. Writers: the host's window procedure and menu bar,
// the waits that take a click, the script commands that switch a reading mode (`autoclick`), and the
// stored settings read back after the define block.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/message.h"

namespace zorv::engine {

inline constexpr int kFontTableSize = 256;
// How many pages the reader can go back.
inline constexpr int kBackPages = 10;

// A load the reader asked for outside the system menu, served by the next wait that can give way to
// it (a click wait, a choice, a button or link wait).
enum class ReaderLoad : uint8_t { None, Quick, Continue };

// The reader's volume groups: music (CD, MIDI, MP3), sound effects (WAVE) and movies.
enum class VolumeGroup : uint8_t { Music, Effects, Movies };
inline constexpr size_t kVolumeGroups = 3;

struct ReaderState {
  platform::MsgKind lastMessage = platform::MsgKind::Paint;  // the last message the window procedure saw
  int32_t mouseX = 0, mouseY = 0;

  // Input flags, set by the window procedure and taken by the waits.
  bool clicked = false, rightClicked = false;
  int32_t clickX = 0, clickY = 0;
  bool shiftHeld = false;
  // The reader pressed Shift+R, or a watched scenario file changed (reloadFile names it; empty for
  // the key): the next wait that takes input reloads the scenario.
  bool reloadAsked = false;
  std::string reloadFile;

  // Reading modes and settings switched by the menu bar (autoclick by its command). skipMode is what
  // the waits test: on for skip to the next choice, and while read text is skipped.
  bool skipMode = false, autoMode = false, pageAtATime = false, autoclick = false;

  // Skipping read text: the menu's mode runs until an unread line, a choice or a wait only a click
  // ends; holding Ctrl skips read text while it is held. lineRead: the display line being shown had
  // been shown before. readSkipping: skipMode is on for read text, not up to the next choice.
  bool readSkip = false, ctrlHeld = false, lineRead = false, readSkipping = false;

  // Pages the reader asked to go back (Backspace, the menu bar, the lookback's Enter): taken by the
  // next text wait, dropped when the next page begins.
  int backAsked = 0;
  int textSpeed = 1;  // 0 slow, 1 normal, 2 fast
  // `--warp`: the game runs on to a line as fast as it can. Nothing is shown or played and every
  // wait ends at once until the statement loop arrives there.
  bool warping = false;
  bool waveEnabled = true;
  bool fullScreen = false;
  // The screen menu: text drawn from the font at the window's scale (on), or every pixel of the
  // 640x480 picture enlarged as the game drew it (off).
  bool sharpText = true;
  ReaderLoad loadAsked = ReaderLoad::None;
  // Percent (0, 25, 50, 75 or 100) by VolumeGroup; the reader's own, kept per game in its data folder.
  std::array<int, kVolumeGroups> volume{100, 100, 100};
  // A short note to the reader in the menu strip and the title ("saved"), shown for a moment instead
  // of the reading mode; empty for none.
  std::string notice;

  // Self-voicing, switched by V and the menu (whether it is on is the platform's speech's to say):
  // the text drawn since the last wait, said at the next one, and the text up to the wait the reader
  // is at, said when voicing is switched on there (both kept while it is off); the last utterance was
  // a highlight, which the next highlight cuts off; the speech service was lost during the run,
  // which the menu strip is yet to say.
  std::string unsaid, atWait;  // Shift-JIS
  bool focusSaid = false;
  bool speechLost = false;

  // The font menu: installed faces by menu command id (0..255), listed once per program run.
  std::array<std::string, kFontTableSize> fontTable;
  std::string menuFontName;  // the reader's chosen face
};

inline void stopSkipping(ReaderState& r) { r.skipMode = r.readSkipping = r.readSkip = false; }

// skipMode after the read status or the reader's wish to skip read text changed. Skipping up to the
// next choice skips everything and is left alone; the menu's read skip ends at the first unread line.
inline void followReadSkip(ReaderState& r) {
  if (r.skipMode && !r.readSkipping) return;
  const bool wanted = r.readSkip || r.ctrlHeld;
  if (wanted && !r.lineRead) r.readSkip = false;
  r.skipMode = r.readSkipping = wanted && r.lineRead;
}

}  // namespace zorv::engine
