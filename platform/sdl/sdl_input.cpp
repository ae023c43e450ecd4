// SDL events as the programs' messages: the close box, the pointer in logical client coordinates,
// keys as virtual-key numbers, typed characters, and the menu strip's share of all of them.
#include <cmath>

#include "platform/sdl/key_map.h"
#include "platform/sdl/sdl_window.h"

namespace zorv::platform {

void SdlWindow::handle(const SDL_Event& e) {
  if (e.type >= SDL_CONTROLLERAXISMOTION && e.type <= SDL_CONTROLLERDEVICEREMAPPED) {
    padEvent(e);
    return;
  }
  if (box_) {
    boxEvent(e);
    return;
  }
  if (input_) {
    inputEvent(e);
    return;
  }
  menuView_.look(menu_);  // the model may have changed since the last event
  switch (e.type) {
    case SDL_QUIT:
      post(MsgKind::Close);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: post(MsgKind::Close); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: sizeChanged(); break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED: redrawAll(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          altDown_ = false;
          if (menuView_.active()) menuView_.close();
          break;
        case SDL_WINDOWEVENT_LEAVE:
          if (menuAttached_ && !menuView_.active()) menuView_.pointerMove(menu_, -1, -1);  // drop the hover
          pointerOnPicture_ = false;
          break;
        default: break;
      }
      break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
      pointer(e);
      break;
    case SDL_KEYDOWN: keyDown(e.key); break;
    case SDL_KEYUP: keyUp(e.key); break;
    case SDL_TEXTINPUT: text(e.text.text); break;
    default: break;
  }
  if (menuAttached_ && menuView_.look(menu_) != drawnLook_) redrawAll();
  sayMenuFocus();
}

// The entry or item the menu highlights is said once as the highlight comes to it.
void SdlWindow::sayMenuFocus() {
  std::string label = menuAttached_ ? menuView_.focusLabel(menu_) : std::string();
  if (label == menuSaid_) return;
  menuSaid_ = std::move(label);
  if (menuSaid_.empty()) return;
  speech_.stop();
  speech_.say(menuSaid_);
}

void SdlWindow::toOutput(int wx, int wy, double& px, double& py) const {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  // Window coordinates and renderer pixels differ on high-density displays.
  px = ww > 0 ? (wx + 0.5) * outW_ / ww : wx;
  py = wh > 0 ? (wy + 0.5) * outH_ / wh : wy;
}

void SdlWindow::menuInput(const MenuInput& in) {
  if (in.command != 0) post(MsgKind::Command, in.command);
  // A strip that the keys brought over a full screen goes again once the keys are done with it.
  if (stripForKeys_ && !menuView_.active()) {
    stripForKeys_ = false;
    menuAttached_ = false;
    relayout();
  }
  redrawAll();
}

bool SdlWindow::stripForMenuKey() {
  if (menuAttached_) return true;
  // In full screen the strip waits above the picture for the pointer; F10 and Alt bring it too.
  if (!fullScreen_) return false;
  menuAttached_ = stripForKeys_ = true;
  relayout();
  return true;
}

void SdlWindow::pointer(const SDL_Event& e) {
  if (e.type == SDL_MOUSEWHEEL) {
    if (menuAttached_ && menuView_.popupOpen()) {
      menuInput(menuView_.wheel(menu_, -e.wheel.y * 3));
    } else if (pointerOnPicture_ && e.wheel.y != 0) {
      // As the desktop reports it (natural scrolling included), like the menu's popups above.
      post(MsgKind::MouseWheel, e.wheel.y);
    }
    return;
  }
  const bool motion = e.type == SDL_MOUSEMOTION;
  const int wx = motion ? e.motion.x : e.button.x, wy = motion ? e.motion.y : e.button.y;
  double px, py;
  toOutput(wx, wy, px, py);
  int slot = -1;  // 0 left, 1 right
  if (!motion) slot = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : -1;
  if (!motion && slot < 0) return;

  if (menuAttached_ && layout_.strip.w > 0) {
    int mx, my;
    toMenuUnits(layout_, px, py, mx, my);
    MenuInput in;
    if (motion) {
      in = menuView_.pointerMove(menu_, mx, my);
    } else if (e.type == SDL_MOUSEBUTTONDOWN) {
      in = menuView_.pointerDown(menu_, mx, my);
      if (in.consumed) swallowButtonUp_[slot] = true;
    } else {
      in = menuView_.pointerUp(menu_, mx, my);
      if (swallowButtonUp_[slot]) {
        swallowButtonUp_[slot] = false;
        in.consumed = true;
      }
    }
    if (in.consumed) {
      menuInput(in);
      pointerOnPicture_ = false;
      applyCursor();
      return;
    }
  } else if (!motion && e.type == SDL_MOUSEBUTTONUP && swallowButtonUp_[slot]) {
    swallowButtonUp_[slot] = false;  // the menu went away between press and release
    return;
  }

  pointerOnPicture_ = overPicture(layout_, px, py);
  applyCursor();
  int x, y;
  toLogical(layout_, px, py, x, y);
  if (motion) {
    pointerX_ = x;
    pointerY_ = y;
    post(MsgKind::MouseMove, x, y);
  } else if (e.type == SDL_MOUSEBUTTONDOWN) {
    post(slot == 0 ? MsgKind::LButtonDown : MsgKind::RButtonDown, x, y);
  } else {
    post(slot == 0 ? MsgKind::LButtonUp : MsgKind::RButtonUp, x, y);
  }
}

void SdlWindow::keyDown(const SDL_KeyboardEvent& e) {
  const int32_t vk = virtualKey(e.keysym.sym, (e.keysym.mod & KMOD_NUM) != 0);
  // Alt and F10 are the menu's keys; they and everything pressed with Alt held never reach the
  // program (they were system keys where these programs come from).
  if (vk == key::Alt) {
    if (!e.repeat) altAlone_ = true;
    altDown_ = true;
    return;
  }
  if (altDown_) {
    altAlone_ = false;
    // Alt+Enter is the one combination readers expect to reach the program: full screen.
    if (vk == key::Enter && !e.repeat) post(MsgKind::KeyDown, vk, key::kWithAlt);
    return;
  }
  if (vk == key::F10) {
    if (!e.repeat && stripForMenuKey()) menuInput(menuView_.key(menu_, vk));
    return;
  }
  if (menuAttached_ && menuView_.active()) {
    menuInput(menuView_.key(menu_, vk));
    if (vk > 0 && vk < 256) swallowKeyUp_[vk] = true;
    return;
  }
  if (vk == 0) return;
  post(MsgKind::KeyDown, vk);
  // Enter and Space are typed characters too; taken from the key so that each comes exactly once.
  if (vk == key::Enter) post(MsgKind::Char, '\r');
  if (vk == key::Space) post(MsgKind::Char, ' ');
}

void SdlWindow::keyUp(const SDL_KeyboardEvent& e) {
  const int32_t vk = virtualKey(e.keysym.sym, (e.keysym.mod & KMOD_NUM) != 0);
  if (vk == key::Alt) {
    if (altDown_ && altAlone_ && stripForMenuKey()) menuInput(menuView_.key(menu_, vk));
    altDown_ = altAlone_ = false;
    return;
  }
  if (vk == key::F10 || vk == 0) return;
  if (vk < 256 && swallowKeyUp_[vk]) {
    swallowKeyUp_[vk] = false;
    return;
  }
  if (altDown_) return;
  post(MsgKind::KeyUp, vk);
}

void SdlWindow::text(const char* utf8) {
  if (altDown_ || (menuAttached_ && menuView_.active())) return;
  // Printable ASCII only; Space comes from its key (above), other scripts' text has no message here.
  for (const char* p = utf8; *p; ++p) {
    auto c = static_cast<unsigned char>(*p);
    if (c > 0x20 && c < 0x7F) post(MsgKind::Char, c);
  }
}

}  // namespace zorv::platform
