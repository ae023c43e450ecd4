/*
 * Builds the window's menu bar and carries out the commands chosen from it. Choices come as
 * command ids to one dispatcher, which changes the reader's state and moves the check marks to
 * match; script commands post the same ids to the queue and so take the same path. The bar is
 * built once, before the configuration is read, and later steps add the fonts and correct the
 * volume checks. The current reading mode is shown on the bar and in the window's title.
 */
#include "engine/host/menu.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/error_box.h"
#include "engine/core/message_pump.h"
#include "engine/graphics/sharp_screen.h"
#include "engine/host/host_commands.h"
#include "engine/host/host_texts.h"
#include "engine/host/voicing.h"
#include "engine/host/window_proc.h"
#include "engine/media/sound_player.h"
#include "engine/system/reader_settings.h"
#include "engine/system/reader_slots.h"
#include "platform/user_settings.h"

namespace zorv::engine {

namespace {

using namespace hosttext;

// Counts from 0, so it holds while buildMenuBar adds exactly one entry before the font popup.
constexpr size_t kFontEntry = 1;  // the font popup's place on the bar

platform::MenuBar& bar(Engine& e) { return e.platform.window().menuBar(); }

// Makes the items behave as one choice. `chosen` has to be in `group`, or the whole group ends up
// without a check.
void checkOnly(Engine& e, int32_t chosen, std::initializer_list<int32_t> group) {
  for (int32_t id : group) bar(e).check(id, id == chosen);
}

void moveFontCheck(Engine& e, int32_t id) {
  // Clearing comes first, so that choosing the item already checked leaves it checked.
  bar(e).check(e.host.checkedFontItem, false);
  bar(e).check(id, true);
  e.host.checkedFontItem = id;
}

// Each group has a run of kVolumeSteps ids, one for each 25 percent: group 2 at 75 is kVolume + 2
// * kVolumeSteps + 3. A percentage between steps is rounded down, so 60 gives the item for 50.
int32_t volumeItem(size_t group, int percent) {
  return menu::kVolume + static_cast<int32_t>(group) * menu::kVolumeSteps + percent / 25;
}

// A volume item: the group's check moves to it, the mixer follows, and a change is kept.
void chooseVolume(Engine& e, int32_t id) {
  // The reverse of volumeItem: an offset of kVolumeSteps + 2 is group 1 at 50 percent.
  const auto group = static_cast<size_t>((id - menu::kVolume) / menu::kVolumeSteps);
  const int percent = (id - menu::kVolume) % menu::kVolumeSteps * 25;
  for (int step = 0; step < menu::kVolumeSteps; ++step) bar(e).check(volumeItem(group, step * 25), step * 25 == percent);
  // The checks are already set by now, so an unchanged volume still gets its check right without
  // touching the mixer or writing the settings.
  if (e.reader.volume[group] == percent) return;
  e.reader.volume[group] = percent;
  applyVolumes(e);
  writeVolumes(e);
}

// The reader's choice of how the picture is enlarged, kept for every game in our own settings.
constexpr std::string_view kPictureFitSetting = "scale";
// Reading compares with "whole" alone; a setting that is absent or holds something else means
// filling the screen.
constexpr std::string_view kWholeStepsValue = "whole", kFillScreenValue = "fill";

// `keep` is false when buildMenuBar applies the stored choice, which then is not written back.
void choosePictureFit(Engine& e, int32_t id, bool keep) {
  checkOnly(e, id, {menu::kFillScreen, menu::kWholeSteps});
  const bool whole = id == menu::kWholeSteps;
  e.platform.window().setPictureFit(whole ? platform::PictureFit::WholeSteps : platform::PictureFit::FillScreen);
  std::string why;
  // A failed write is only reported; the new size stays in use for this run.
  if (keep && !platform::writeUserSetting(kPictureFitSetting, whole ? kWholeStepsValue : kFillScreenValue, &why))
    std::fprintf(stderr, "zorvel: the choice of the picture's size is not kept: %s\n", why.c_str());
}

// Posted rather than handled at once, so it is dealt with after the switch of screen mode has
// finished.
void pointerToTop(Engine& e) { e.platform.queue().post({platform::MsgKind::MouseMove, 0, 1}); }

void enterFullScreen(Engine& e) {
  HostState& h = e.host;
  // Already in full screen: nothing is switched or posted a second time.
  if (e.reader.fullScreen) return;
  // The platform reports only success or failure; every failure is reported under one name.
  if (!e.platform.window().setFullScreen(true)) errorBox(e, title::kDisplay, kDisplayChangeFailed);
  e.platform.window().attachMenu(false);
  e.reader.fullScreen = true;
  h.menuHidden = true;
  checkOnly(e, menu::kFullScreen, {menu::kFullScreen, menu::kWindowed});
  invalidate(e);
  pointerToTop(e);
}

void leaveFullScreen(Engine& e) {
  ReaderState& r = e.reader;
  if (!r.fullScreen) return;
  bool restored = false;
  // Up to ten tries, with a pause of 5 ms after each failure, so the wait is about 50 ms at worst.
  for (int attempt = 0; attempt < 10 && !restored; ++attempt) {
    restored = e.platform.window().setFullScreen(false);
    if (!restored) e.platform.clock().sleep(5);
  }
  // The state, the menu and the checks are still those of full screen here, so choosing the window
  // again starts a new round of tries.
  if (!restored) return;
  r.fullScreen = false;
  e.platform.window().attachMenu(true);
  checkOnly(e, menu::kWindowed, {menu::kFullScreen, menu::kWindowed});
  invalidate(e);
  pointerToTop(e);
}

// A script chooses a menu item: the queue is pumped before and after posting the command, so that
// the command has been handled when the script goes on.
void chooseFromScript(Engine& e, int32_t id, uint32_t pauseMs) {
  auto rounds = [&] {
    // Each round pumps one message and then sleeps. With pauseMs at 1 the two calls to rounds
    // sleep at least 100 ms in all; with 0 they ask for no pause.
    for (int i = 0; i < 50; ++i) {
      pumpOneMessage(e);
      e.platform.clock().sleep(pauseMs);
    }
  };
  rounds();
  e.platform.queue().post({platform::MsgKind::Command, id, 0});
  rounds();
}

}  // namespace

void buildMenuBar(Engine& e) {
  platform::MenuBar& m = bar(e);
  // A bar that has entries is left alone, so a second call cannot double them.
  if (!m.entries().empty()) return;
  size_t screen = m.addPopup(std::string(kScreen));
  m.addItem(screen, std::string(kFullScreen), menu::kFullScreen);
  // Checked because programStart begins in a window; enterFullScreen and leaveFullScreen move the
  // check from then on.
  m.addItem(screen, std::string(kWindowed), menu::kWindowed, true);
  m.addItem(screen, std::string(kFillScreen), menu::kFillScreen);
  m.addItem(screen, std::string(kWholeSteps), menu::kWholeSteps);
  m.addItem(screen, std::string(kSharpText), menu::kSharpText, e.reader.sharpText);
  m.addItem(screen, std::string(kPixelsEnlarged), menu::kPixelsEnlarged, !e.reader.sharpText);
  size_t font = m.addPopup(std::string(kFont));
  m.addItem(font, std::string(kDefault), menu::kDefaultFont, true);
  size_t display = m.addPopup(std::string(kDisplayMode));
  m.addItem(display, std::string(kDefault), menu::kDefaultDisplay, true);
  m.addItem(display, std::string(kPageAtATime), menu::kPageAtATime);
  size_t speed = m.addPopup(std::string(kTextSpeed));
  m.addItem(speed, std::string(kSlow), menu::kSpeedSlow);
  // The checks on normal speed and on the wave match the values startDefaults sets, textSpeed 1
  // and waveEnabled true.
  m.addItem(speed, std::string(kNormal), menu::kSpeedSlow + 1, true);
  m.addItem(speed, std::string(kFast), menu::kSpeedFast);
  size_t wave = m.addPopup(std::string(kWave));
  m.addItem(wave, std::string(kOn), menu::kWaveOn, true);
  m.addItem(wave, std::string(kOff), menu::kWaveOff);
  m.addCommand(std::string(kSkipToChoice), menu::kSkipToChoice);
  m.addCommand(std::string(kAutoMode), menu::kAutoMode);
  // The reader's own entries come after the games' own, which keep their places.
  m.addCommand(std::string(kReadSkip), menu::kReadSkip);
  m.addCommand(std::string(kBackPage), menu::kBackPage);
  size_t saves = m.addPopup(std::string(kSaves));
  m.addItem(saves, std::string(kQuickSave), menu::kQuickSave);
  m.addItem(saves, std::string(kQuickLoad), menu::kQuickLoad);
  m.addItem(saves, std::string(kContinue), menu::kContinue);
  size_t volume = m.addPopup(std::string(kVolume));
  // The checks use the volumes as they stand now. programStart calls showVolumeChecks after the
  // readConfig hooks to bring them into line.
  for (size_t g = 0; g < kVolumeGroups; ++g)
    for (int step = 0; step < menu::kVolumeSteps; ++step)
      m.addItem(volume, std::string(kVolumeGroupNames[g]) + " " + std::to_string(step * 25) + "%", volumeItem(g, step * 25),
                step * 25 == e.reader.volume[g]);
  m.addCommand(std::string(kVersionTitle), menu::kVersion);
  m.addCommand(std::string(kQuit), menu::kQuit);
  // Last, so that the entries before it keep their places for readers who know them by position.
  size_t voicing = m.addPopup(std::string(kVoicing));
  m.addItem(voicing, std::string(kOn), menu::kVoicingOn);
  m.addItem(voicing, std::string(kOff), menu::kVoicingOff, true);
  // moveFontCheck clears whatever item is recorded here, so it must name the one checked above.
  e.host.checkedFontItem = menu::kDefaultFont;
  const bool whole = platform::readUserSetting(kPictureFitSetting) == kWholeStepsValue;
  choosePictureFit(e, whole ? menu::kWholeSteps : menu::kFillScreen, false);
}

// Called at every start-up sequence: the check returns to the default font each time, but the
// installed faces are asked for and added once, as the bar keeps them through a restart.
void prepareFontMenu(Engine& e) {
  HostState& h = e.host;
  moveFontCheck(e, menu::kDefaultFont);
  if (!h.fontsListed) {
    std::vector<std::string> faces = e.hooks.installedFonts.call(e);
    // Faces beyond the size of the font table are left out.
    for (size_t n = 0; n < faces.size() && n < e.reader.fontTable.size(); ++n) {
      e.reader.fontTable[n] = faces[n];
      // Looked up anew for each face, because every insertion moves the default item down. The
      // faces so keep their order and the default stays last; if it is not found, the face goes to
      // the end.
      int before = bar(e).findItem(kFontEntry, menu::kDefaultFont);
      bar(e).insertItem(kFontEntry, before < 0 ? SIZE_MAX : static_cast<size_t>(before), faces[n],
                        static_cast<int32_t>(n));
    }
  }
  h.fontsListed = true;
  // On the first start the bar is shown only now, with its fonts in place.
  e.platform.window().attachMenu(true);
}

// Carries out one command id, whether it came from the bar or from a script. Ids outside the named
// cases are tried as volume items and then as fonts; others do nothing.
void menuCommand(Engine& e, int32_t id) {
  ReaderState& r = e.reader;
  switch (id) {
    case menu::kQuit:
      // Quitting goes through the queue as a close message, so it is handled like any other close
      // of the window.
      e.platform.queue().post({platform::MsgKind::Close, 0, 0});
      return;
    case menu::kFullScreen:
      enterFullScreen(e);
      return;
    case menu::kWindowed:
      leaveFullScreen(e);
      return;
    case menu::kFillScreen:
    case menu::kWholeSteps:
      choosePictureFit(e, id, true);
      return;
    case menu::kSharpText:
    case menu::kPixelsEnlarged:
      // The screen's twins follow at once; the window is shown again whole from them (or, without
      // them, from the 640x480 picture alone).
      r.sharpText = id == menu::kSharpText;
      checkOnly(e, id, {menu::kSharpText, menu::kPixelsEnlarged});
      // Hooks and redrawing are spared when followOutputScale returns false.
      if (followOutputScale(e)) {
        runHooks(e, e.hooks.outputScaleChanged);
        invalidate(e);
      }
      return;
    case menu::kDefaultFont:
      r.menuFontName = e.text.defaultFontName;
      moveFontCheck(e, id);
      return;
    case menu::kVersion:
      e.platform.window().messageBox(kVersionTitle, e.script.versionLine1 + "\n" + e.script.versionLine2,
                                     platform::Buttons::Ok);
      return;
    case menu::kSkipToChoice:
      r.skipMode = true;
      // Skipping to the next choice replaces skipping of read text, so both of its flags are
      // cleared.
      r.readSkipping = r.readSkip = false;
      return;
    case menu::kReadSkip:
      r.readSkip = true;
      followReadSkip(r);
      return;
    case menu::kBackPage:
      // Repeated requests add up until they are taken, but not beyond kBackPages.
      r.backAsked = std::min(r.backAsked + 1, kBackPages);
      return;
    case menu::kPageAtATime:
      // Refused while autoclick is on: both the setting and the checks stay as they were.
      if (r.autoclick) return;
      r.pageAtATime = true;
      checkOnly(e, id, {menu::kPageAtATime, menu::kDefaultDisplay});
      return;
    case menu::kDefaultDisplay:
      r.pageAtATime = false;
      checkOnly(e, id, {menu::kPageAtATime, menu::kDefaultDisplay});
      return;
    case menu::kSpeedSlow:
    case menu::kSpeedSlow + 1:
    case menu::kSpeedFast:
      // The speed is the distance from the first id: kSpeedSlow gives 0 and the normal item 1.
      r.textSpeed = id - menu::kSpeedSlow;
      checkOnly(e, id, {menu::kSpeedSlow, menu::kSpeedSlow + 1, menu::kSpeedFast});
      return;
    case menu::kWaveOn:
    case menu::kWaveOff:
      r.waveEnabled = id == menu::kWaveOn;
      checkOnly(e, id, {menu::kWaveOn, menu::kWaveOff});
      return;
    case menu::kAutoMode:
      r.autoMode = true;
      return;
    case menu::kQuickSave:
      quickSave(e);
      return;
    case menu::kQuickLoad:
      askReaderLoad(e, ReaderLoad::Quick);
      return;
    case menu::kContinue:
      askReaderLoad(e, ReaderLoad::Continue);
      return;
    case menu::kVoicingOn:
    case menu::kVoicingOff:
      switchVoicing(e, id == menu::kVoicingOn);
      return;
    default:
      // The range covers kVolumeSteps ids for each group, so chooseVolume gets a group number
      // within the volume table.
      if (id >= menu::kVolume && id < menu::kVolume + static_cast<int32_t>(kVolumeGroups) * menu::kVolumeSteps) {
        chooseVolume(e, id);
        return;
      }
      // A font item: only ids of listed faces.
      if (id >= 0 && id < kFontTableSize && !r.fontTable[static_cast<size_t>(id)].empty()) {
        // The bounds and the empty-name test come first, so an id without a listed face changes
        // neither the font nor the check.
        r.menuFontName = r.fontTable[static_cast<size_t>(id)];
        moveFontCheck(e, id);
      }
      return;
  }
}

// These four post the reader's own menu ids instead of calling the functions directly, so checks
// and refusals work alike for scripts and for the reader.
void cmdMenuFull(Engine& e, Operands&) { chooseFromScript(e, menu::kFullScreen, 1); }
void cmdMenuWindow(Engine& e, Operands&) { chooseFromScript(e, menu::kWindowed, 0); }
void cmdMenuClickPage(Engine& e, Operands&) { chooseFromScript(e, menu::kPageAtATime, 1); }
void cmdMenuClickDef(Engine& e, Operands&) { chooseFromScript(e, menu::kDefaultDisplay, 1); }

void showReadingMode(Engine& e) {
  const ReaderState& r = e.reader;
  // Done before the mode is chosen, so that changes it makes to the reader's state are seen below.
  if (r.speechLost) voicingLost(e);
  // One text is shown at a time: a notice hides the skip mode, and the skip mode hides auto mode.
  const std::string_view mode = !r.notice.empty() ? std::string_view(r.notice)
                                : r.skipMode      ? hosttext::kSkipShown
                                : r.autoMode      ? hosttext::kAutoShown
                                                  : std::string_view{};
  // The bar and the title are touched only when the text has changed, which keeps repeated calls
  // cheap.
  if (mode == e.host.modeShown) return;
  // A copy is kept because `mode` may point into r.notice, whose text can change before the next
  // call.
  e.host.modeShown = std::string(mode);
  e.platform.window().menuBar().setStatus(std::string(mode));
  e.platform.window().setTitleSuffix(mode.empty() ? std::string() : std::string(hosttext::kTitleGap) + std::string(mode));
}

void showVolumeChecks(Engine& e) {
  // Each volume is turned into its item and back. At 75 nothing but the checks changes; a value
  // between steps, such as 60, becomes 50 and, being a change, is applied and written.
  for (size_t g = 0; g < kVolumeGroups; ++g) chooseVolume(e, volumeItem(g, e.reader.volume[g]));
}

}  // namespace zorv::engine
