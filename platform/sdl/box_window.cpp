// The window's modal message box, drawn by us: over the picture when the game window is shown, in a
// small window of its own when the box has no owner (before the game window exists) or the game
// window is hidden. No system dialog is used: those need fonts and helper programs the desktop may
// lack, run apart from the program (and outlive it when it is killed), and hide behind a full-screen
// window. While the box is up only window timers and media notifications are dispatched; input meant
// for the game window goes nowhere, as for a window disabled under a modal box.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/sjis.h"
#include "platform/sdl/key_map.h"
#include "platform/sdl/sdl_window.h"

namespace zorv::platform {

struct SdlWindow::OpenBox {
  explicit OpenBox(MessageBoxView v) : view(std::move(v)) {}
  MessageBoxView view;
  bool inWindow = true;
  std::optional<Answer> answer;
  int laidScale = 0, laidW = 0, laidH = 0;  // what the view was last laid out for
  Rect onScreen;                            // output pixels of the window showing it

  // The box's own window, when it has one.
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  Canvas canvas;
  bool exposed = true;

  ~OpenBox() {
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
  }
};

void SdlWindow::modalStep() {
  Message m;
  // A signal asked the program to end: the box closes as its close box would, and the shutdown
  // waiting behind it runs.
  if (box_ && !box_->answer && queue_.pending(kindBit(MsgKind::Destroy))) {
    box_->answer = box_->view.closeAnswer();
    return;
  }
  if (queue_.peek(m, kindBit(MsgKind::Timer) | kindBit(MsgKind::MediaNotify))) {
    queue_.dispatch(m);
    return;
  }
  uint32_t wait = std::min({queue_.untilNextTimer(), msUntilRender(), uint32_t{50}});
  if (box_ && !box_->inWindow && (box_->exposed || box_->view.changed())) wait = 0;
  SDL_Event e;
  if (SDL_WaitEventTimeout(&e, static_cast<int>(wait))) handle(e);
  renderIfDue();
  if (box_ && !box_->inWindow) renderOwnBox();
}

Answer SdlWindow::messageBox(std::string_view titleSjis, std::string_view textSjis, Buttons buttons, bool owned) {
  sayMessageBox(speech_, titleSjis, textSjis);
  transcript_.noteSjis("msgbox", {titleSjis, textSjis});
  logMessageBox(titleSjis, textSjis);
  menuView_.close();
  OpenBox box(MessageBoxView(text_.get(), sjisToUtf8(titleSjis), sjisToUtf8(textSjis), buttons));
  box.inWindow = owned && visible_;
  Answer answer = box.view.closeAnswer();
  if (box.inWindow || openOwnWindow(box)) {
    OpenBox* outer = box_;  // a timer dispatched under a box may open another one
    box_ = &box;
    boxDrawn_ = false;
    pointerOnPicture_ = false;  // the standard arrow over the box; the next move sets the game's again
    applyCursor();
    redrawAll();
    while (!box.answer) modalStep();
    box_ = outer;
    boxDrawn_ = false;
    answer = *box.answer;
  } else {
    std::fprintf(stderr, "%s: the box cannot be shown: %s\n", programName(), SDL_GetError());
  }
  // The characters of a key that answered the box are not the game's.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_TEXTEDITING, SDL_TEXTINPUT);
  altDown_ = false;
  // The picture comes back at once, without the box.
  redrawAll();
  if (visible_) render();
  transcript_.note("answer", {answer == Answer::Ok ? "ok" : answer == Answer::Yes ? "yes" : "no"});
  return answer;
}

bool SdlWindow::openOwnWindow(OpenBox& box) {
  box.inWindow = false;
  SDL_DisplayMode mode{};
  int outW = 1024, outH = 768;
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
    outW = mode.w;
    outH = mode.h;
  }
  box.view.layout(1, outW, outH);
  const int w = box.view.width(), h = box.view.height();
  // The box's window carries its title, so that it can be told apart in a task bar; it has no frame,
  // since the box draws its own title bar (a window manager's would show the title twice).
  box.window = SDL_CreateWindow(box.view.title().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
  if (!box.window) return false;
  box.renderer = SDL_CreateRenderer(box.window, -1, 0);
  if (!box.renderer) return false;
  int rw = w, rh = h;
  SDL_GetRendererOutputSize(box.renderer, &rw, &rh);
  // On a high-density display the window has more pixels than its size: draw the box at that scale.
  const int k = std::max(1, std::min(rw / std::max(w, 1), rh / std::max(h, 1)));
  if (k > 1) box.view.layout(k, outW * k, outH * k);
  box.laidScale = k;
  box.onScreen = Rect{0, 0, box.view.width(), box.view.height()};
  box.texture = SDL_CreateTexture(box.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                  box.view.width(), box.view.height());
  if (!box.texture) return false;
  SDL_ShowWindow(box.window);
  SDL_RaiseWindow(box.window);
  return true;
}

void SdlWindow::renderOwnBox() {
  OpenBox& box = *box_;
  if (!box.exposed && !box.view.changed()) return;
  box.exposed = false;
  if (box.view.changed()) {
    box.view.draw(box.canvas);
    SDL_UpdateTexture(box.texture, nullptr, box.canvas.pixels.data(), box.canvas.width * 4);
  }
  SDL_RenderClear(box.renderer);
  SDL_RenderCopy(box.renderer, box.texture, nullptr, nullptr);
  SDL_RenderPresent(box.renderer);
}

bool SdlWindow::boxOverPicture() const { return box_ && box_->inWindow; }

Uint32 SdlWindow::keyWindowId() const { return SDL_GetWindowID(box_ && box_->window ? box_->window : window_); }

void SdlWindow::drawBoxInWindow(const OutputPixels& out) {
  OpenBox& box = *box_;
  if (!box.inWindow) return;
  if (box.laidScale != layout_.uiScale || box.laidW != outW_ || box.laidH != outH_) {
    box.view.layout(layout_.uiScale, outW_, outH_);
    box.laidScale = layout_.uiScale;
    box.laidW = outW_;
    box.laidH = outH_;
  }
  if (box.view.changed() || !boxDrawn_) {
    box.view.draw(boxCanvas_);
    boxDrawn_ = true;
  }
  box.onScreen = placeBox(layout_.picture, outW_, outH_, box.view.width(), box.view.height());
  paintCanvas(out, boxCanvas_, box.onScreen);
}

// Called from handle() while the box is open: the box's events, and what the game window needs to
// stay drawn; nothing reaches the game.
void SdlWindow::boxEvent(const SDL_Event& e) {
  OpenBox& box = *box_;
  const Uint32 own = box.window ? SDL_GetWindowID(box.window) : 0;
  auto forBox = [&](Uint32 windowId) { return box.inWindow ? windowId != own : windowId == own; };
  auto redraw = [&] {
    if (box.inWindow) redrawAll();
  };
  switch (e.type) {
    case SDL_QUIT: box.answer = box.view.closeAnswer(); break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        // The close box of either window answers as Escape does.
        box.answer = box.view.closeAnswer();
      } else if (e.window.windowID == own) {
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN) box.exposed = true;
      } else {
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) sizeChanged();
        redrawAll();
      }
      break;
    case SDL_KEYDOWN: {
      if (!forBox(e.key.windowID)) break;
      int32_t vk = virtualKey(e.key.keysym.sym, (e.key.keysym.mod & KMOD_NUM) != 0);
      if (vk > 0 && vk < 256) swallowKeyUp_[vk] = true;  // the release belongs to the box too
      // A key held down since before the box opened repeats into it: that is no answer.
      if (e.key.repeat) break;
      box.answer = box.view.key(vk, (e.key.keysym.mod & KMOD_SHIFT) != 0);
      redraw();
      break;
    }
    case SDL_KEYUP: {
      int32_t vk = virtualKey(e.key.keysym.sym, (e.key.keysym.mod & KMOD_NUM) != 0);
      if (vk > 0 && vk < 256) swallowKeyUp_[vk] = false;  // released while the box is up: nothing left over
      break;
    }
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const bool motion = e.type == SDL_MOUSEMOTION;
      const Uint32 id = motion ? e.motion.windowID : e.button.windowID;
      if (!forBox(id)) break;
      double px = motion ? e.motion.x : e.button.x, py = motion ? e.motion.y : e.button.y;
      if (box.inWindow) {
        toOutput(motion ? e.motion.x : e.button.x, motion ? e.motion.y : e.button.y, px, py);
      } else {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(box.window, &ww, &wh);
        if (ww > 0 && wh > 0) {
          px = (px + 0.5) * box.view.width() / ww;
          py = (py + 0.5) * box.view.height() / wh;
        }
      }
      boxPointer(e, px - box.onScreen.x, py - box.onScreen.y);
      redraw();
      break;
    }
    case SDL_MOUSEWHEEL:
      if (!forBox(e.wheel.windowID)) break;
      box.view.wheel(-e.wheel.y * 3);
      redraw();
      break;
    default: break;
  }
}

void SdlWindow::boxPointer(const SDL_Event& e, double px, double py) {
  MessageBoxView& view = box_->view;
  const int x = static_cast<int>(std::floor(px)), y = static_cast<int>(std::floor(py));
  if (e.type == SDL_MOUSEMOTION) {
    view.pointerMove(x, y);
  } else if (e.button.button == SDL_BUTTON_LEFT) {
    view.pointerMove(x, y);
    if (e.type == SDL_MOUSEBUTTONDOWN) {
      view.pointerDown(x, y);
    } else {
      box_->answer = view.pointerUp(x, y);
    }
  }
}

}  // namespace zorv::platform
