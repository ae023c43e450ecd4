#include "engine/host/window_proc.h"

#include "engine/core/engine.h"
#include "engine/core/message_pump.h"
#include "engine/core/self_voicing.h"
#include "engine/host/host_texts.h"
#include "engine/host/lifecycle.h"
#include "engine/host/menu.h"
#include "engine/system/reader_slots.h"
#include "engine/script/script_text.h"

namespace zorv::engine {

using platform::Message;
using platform::MsgKind;

namespace {

// The close box or "quit": ask first; the timer that restarts music rests while the box is open.
void confirmExit(Engine& e) {
  auto& queue = e.platform.queue();
  queue.killTimer(kMusicTimer);
  auto answer = e.platform.window().messageBox(hosttext::kExitTitle, hosttext::kExitQuestion, platform::Buttons::YesNo);
  if (answer == platform::Answer::Yes) {
    stopSkipping(e.reader);
    e.reader.autoMode = e.reader.autoclick = false;
    saveOnClose(e);
    destroyWindow(e);
  }
  queue.setTimer(kMusicTimer, kMusicTimerPeriodMs);
}

// In full screen the menu bar shows only while the pointer is in the top lines.
void followPointerWithMenu(Engine& e, int32_t y) {
  HostState& h = e.host;
  if (!e.reader.fullScreen) return;
  constexpr int32_t kMenuStrip = 20;
  if (y < kMenuStrip && h.menuHidden) {
    e.platform.window().attachMenu(true);
    h.menuHidden = false;
    invalidate(e);
  } else if (y >= kMenuStrip && !h.menuHidden) {
    e.platform.window().attachMenu(false);
    h.menuHidden = true;
    invalidate(e);
  }
}

// A button release is a click unless a reading mode runs: then it only switches the modes off.
void buttonUp(Engine& e, const Message& m, bool& flag) {
  ReaderState& r = e.reader;
  if (r.autoMode || r.skipMode) {
    r.autoMode = false;
    stopSkipping(r);
    return;
  }
  flag = true;
  r.mouseX = r.clickX = m.a;
  r.mouseY = r.clickY = m.b;
}

// Keys readers of other engines expect: Alt+Enter and F11 switch between full screen and a window,
// Escape does what a right click does at that moment, F5 saves to the quick slot and F9 loads it.
// (Enter and space click as typed characters.)
void keyDown(Engine& e, const Message& m) {
  if (m.a == platform::key::F5) {
    menuCommand(e, menu::kQuickSave);
  } else if (m.a == platform::key::F9) {
    menuCommand(e, menu::kQuickLoad);
  } else if (m.a == platform::key::Shift) {
    e.reader.shiftHeld = true;
  } else if (m.a == 'R' && e.reader.shiftHeld) {
    // The author's reload: the scenario as it is on disk now, from the top of the page being read.
    e.reader.reloadAsked = true;
    e.reader.reloadFile.clear();
  } else if (m.a == platform::key::F11 || (m.a == platform::key::Enter && m.b == platform::key::kWithAlt)) {
    menuCommand(e, e.reader.fullScreen ? menu::kWindowed : menu::kFullScreen);
  } else if (m.a == platform::key::Escape) {
    buttonUp(e, {MsgKind::RButtonUp, e.reader.mouseX, e.reader.mouseY}, e.reader.rightClicked);
  } else if (m.a == platform::key::Ctrl || m.a == platform::key::PadRB) {
    // Held keys repeat: only the first press changes anything. The pad's RB is a Ctrl of its own.
    if (!e.reader.ctrlHeld) {
      e.reader.ctrlHeld = true;
      followReadSkip(e.reader);
    }
  } else if (m.a == platform::key::Backspace || m.a == platform::key::PadLB) {
    menuCommand(e, menu::kBackPage);
  } else if (m.a == 'V') {
    menuCommand(e, voicing(e) ? menu::kVoicingOff : menu::kVoicingOn);
  } else if (m.a == platform::key::PadX) {
    // The pad's X switches auto mode on and off, where the game offers auto mode at all.
    if (e.reader.autoMode) e.reader.autoMode = false;
    else if (e.text.modeExt) menuCommand(e, menu::kAutoMode);
  }
}

}  // namespace

void windowProc(Engine& e, const Message& m) {
  ReaderState& r = e.reader;
  r.lastMessage = m.kind;
  switch (m.kind) {
    case MsgKind::Paint:
      // A movie draws the window itself; the front picture returns when it ends.
      if (!e.media.moviePlaying) e.hooks.paint.call(e);
      break;
    case MsgKind::Close:
      confirmExit(e);
      break;
    case MsgKind::Destroy:
      destroyWindow(e);
    case MsgKind::Char:
      if (m.a == ' ' || m.a == '\r') r.clicked = true;
      break;
    case MsgKind::Command:
      menuCommand(e, m.a);
      break;
    case MsgKind::Timer:
      if (m.a == kNoticeTimer) {
        e.platform.queue().killTimer(kNoticeTimer);
        r.notice.clear();
      }
      if (m.a == kMusicTimer) {
        runHooks(e, e.hooks.timer);
        if (e.host.instanceLock && e.host.instanceLock->forwardAsked()) e.platform.window().bringForward();
      }
      break;
    case MsgKind::MouseMove:
      r.mouseX = m.a;
      r.mouseY = m.b;
      followPointerWithMenu(e, m.b);
      break;
    case MsgKind::LButtonDown:
    case MsgKind::RButtonDown:
      r.mouseX = r.clickX = m.a;
      r.mouseY = r.clickY = m.b;
      break;
    case MsgKind::LButtonUp:
      buttonUp(e, m, r.clicked);
      break;
    case MsgKind::RButtonUp:
      buttonUp(e, m, r.rightClicked);
      break;
    case MsgKind::KeyDown:
      keyDown(e, m);
      break;
    case MsgKind::KeyUp:
      // Letting Ctrl go is back to normal reading at once.
      if (m.a == platform::key::Ctrl || m.a == platform::key::PadRB) {
        r.ctrlHeld = false;
        followReadSkip(r);
      }
      if (m.a == platform::key::Shift) r.shiftHeld = false;
      break;
    case MsgKind::FileChanged:
      for (const std::string& name : e.platform.takeFileChanges())
        if (isScenarioFileName(name)) {
          r.reloadAsked = true;
          r.reloadFile = name;
        }
      break;
    case MsgKind::MediaNotify:
      for (auto hook : e.hooks.mediaNotify) hook(e, m);
      break;
    default:
      break;
  }
  showReadingMode(e);
}

}  // namespace zorv::engine
