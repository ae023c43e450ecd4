// Game pads through SDL's game-controller layer (its mapping database names the buttons of most
// pads). A pad plugged in while the program runs is opened at once. Its buttons become the keys they
// stand for (platform/pad.h) and go the way a key of the keyboard goes: to an open box, the input
// line, the menu strip or the program.
#include <algorithm>
#include <cmath>

#include "platform/sdl/key_map.h"
#include "platform/sdl/sdl_window.h"

namespace zorv::platform {

namespace {

constexpr uint32_t kPadStepMs = 16;

std::optional<PadButton> padButtonOf(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LB;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RB;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::Right;
    default: return std::nullopt;
  }
}

double axisValue(SDL_GameController* pad, SDL_GameControllerAxis axis) {
  return SDL_GameControllerGetAxis(pad, axis) / 32767.0;
}

}  // namespace

void SdlWindow::padEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) pads_.push_back(pad);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      pads_.erase(std::remove_if(pads_.begin(), pads_.end(),
                                 [&](SDL_GameController* pad) {
                                   if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) != e.cdevice.which)
                                     return false;
                                   SDL_GameControllerClose(pad);
                                   return true;
                                 }),
                  pads_.end());
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (const std::optional<PadButton> b = padButtonOf(e.cbutton.button)) padButton(*b, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERAXISMOTION: {
      SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.caxis.which);
      if (!pad) break;
      const auto axis = static_cast<SDL_GameControllerAxis>(e.caxis.axis);
      if (axis == SDL_CONTROLLER_AXIS_LEFTX || axis == SDL_CONTROLLER_AXIS_LEFTY) {
        for (const auto& [vk, down] : padArrows_.move(axisValue(pad, SDL_CONTROLLER_AXIS_LEFTX),
                                                      axisValue(pad, SDL_CONTROLLER_AXIS_LEFTY)))
          padKey(vk, down);
      } else if (axis == SDL_CONTROLLER_AXIS_RIGHTX || axis == SDL_CONTROLLER_AXIS_RIGHTY) {
        const bool was = padPointer_.moving();
        padPointer_.move(axisValue(pad, SDL_CONTROLLER_AXIS_RIGHTX), axisValue(pad, SDL_CONTROLLER_AXIS_RIGHTY));
        if (!was) padSteppedAt_ = std::chrono::steady_clock::now();
      }
      break;
    }
    default:
      break;
  }
}

void SdlWindow::padButton(PadButton b, bool down) {
  const PadAction a = padAction(b);
  if (a.kind == PadAction::Kind::Wheel) {
    if (down && !box_ && !input_ && !(menuAttached_ && menuView_.active())) post(MsgKind::MouseWheel, a.code);
    return;
  }
  padKey(a.code, down);
}

void SdlWindow::padKey(int32_t vk, bool down) {
  const int32_t sym = sdlKeyOf(vk);
  if (sym == 0) {
    // The pad's own keys have no key on the keyboard: they reach the program alone.
    if (!box_ && !input_ && !(menuAttached_ && menuView_.active())) post(down ? MsgKind::KeyDown : MsgKind::KeyUp, vk);
    return;
  }
  SDL_Event key{};
  key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  key.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  key.key.windowID = keyWindowId();
  key.key.keysym.sym = sym;
  key.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
  key.key.keysym.mod = KMOD_NUM;
  handle(key);
}

uint32_t SdlWindow::msUntilPadStep() const { return padPointer_.moving() && !box_ && !input_ ? kPadStepMs : UINT32_MAX; }

void SdlWindow::padStep() {
  if (!padPointer_.moving() || box_ || input_) return;
  const auto now = std::chrono::steady_clock::now();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - padSteppedAt_).count();
  if (ms < kPadStepMs) return;
  padSteppedAt_ = now;
  padPointer_.step(static_cast<uint32_t>(std::min<long long>(ms, 100)), pointerX_, pointerY_);
  // The real pointer goes there too, so that the reader sees it and the picture's hit tests agree.
  const Rect& pic = layout_.picture;
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  const double px = pic.x + (pointerX_ + 0.5) * pic.w / kClientWidth, py = pic.y + (pointerY_ + 0.5) * pic.h / kClientHeight;
  if (outW_ > 0 && outH_ > 0)
    SDL_WarpMouseInWindow(window_, static_cast<int>(px * ww / outW_), static_cast<int>(py * wh / outH_));
  post(MsgKind::MouseMove, pointerX_, pointerY_);
}

}  // namespace zorv::platform
