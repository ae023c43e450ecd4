// The real window: an SDL2 window behind the Window interface, drawn by us into the window's own
// pixels (its SDL surface), with no GPU renderer. Presents copy into the client picture and mark it
// dirty; the window is drawn at most once per display refresh, from renderIfDue() (called when the
// queue is pumped, after a present, and before the program sleeps), never waiting for vertical sync.
// A change of the picture alone paints and sends only its rectangle; anything else (the menu, a box,
// the input line, a new size) draws the whole window. Where the desktop renders OpenGL in software,
// a GPU renderer would redraw every pixel of the window for each cell of an animated cursor. SDL
// events become the programs' messages in handle(). Internal to the SDL backend: nothing outside
// platform/sdl includes this header.
#pragma once

#include <array>
#include <chrono>
#include <memory>
#include <vector>

#include <SDL.h>

#include "platform/event_queue.h"
#include "platform/sdl/canvas.h"
#include "platform/sdl/menu_view.h"
#include "platform/sdl/message_box.h"
#include "platform/sdl/output_painter.h"
#include "platform/sdl/text_renderer.h"
#include "platform/sdl/view_layout.h"
#include "platform/pad.h"
#include "platform/scale_filter.h"
#include "platform/transcript.h"
#include "platform/window.h"

namespace zorv::platform {

class SdlWindow final : public Window {
 public:
  // SDL's video subsystem must be running. `forced`: the mode ZORV_SCALE gives, which the reader's
  // choice does not change. Nothing plus a reason when the window cannot be made.
  static std::unique_ptr<SdlWindow> create(EventQueue& queue, Transcript& transcript, Speech& speech,
                                           std::optional<ScaleMode> forced, std::string* why);
  ~SdlWindow() override;

  void setTitle(std::string_view sjis) override;
  void setTitleSuffix(std::string_view sjis) override;
  void show(bool visible) override;
  bool visible() const override { return visible_; }
  void bringForward() override;
  bool setFullScreen(bool on) override;
  bool fullScreen() const override { return fullScreen_; }
  void setPictureFit(PictureFit fit) override;
  void presentBottomUp24(const uint8_t* bits, int width, int height, int stride, Rect src, int dstX,
                         int dstY) override;
  void presentTopDown32(const uint32_t* pixels, int width, int height, Rect src, int dstX, int dstY,
                        int scale) override;
  const ClientImage& client() const override { return client_; }
  double outputScale() const override { return layout_.scale; }
  void presentScaled24(const uint8_t* bits, int width, int height, int stride, int factor, Rect part) override;
  void setCursor(std::shared_ptr<const CursorImage> cursor) override;
  MenuBar& menuBar() override { return menu_; }
  void attachMenu(bool attached) override;
  bool menuAttached() const override { return menuAttached_; }
  Answer messageBox(std::string_view titleSjis, std::string_view textSjis, Buttons buttons, bool owned) override;
  std::optional<std::string> inputDialog(const InputRequest& request) override;

  // Turns one SDL event into messages on the queue (or into menu work).
  void handle(const SDL_Event& e);
  // Draws the window when something changed and a display refresh has passed since the last time.
  void renderIfDue();
  // Milliseconds until renderIfDue() would draw; UINT32_MAX when nothing waits to be shown.
  uint32_t msUntilRender() const;
  // While the right stick is held over, the pointer moves: at most this long between steps
  // (UINT32_MAX when it rests), and the step itself (see sdl_pad.cpp).
  uint32_t msUntilPadStep() const;
  void padStep();

 private:
  SdlWindow(EventQueue& queue, Transcript& transcript, Speech& speech, std::optional<ScaleMode> forced);
  bool init(std::string* why);
  void setIcon();
  void relayout();
  void sizeChanged();  // the window took a new size
  void render();
  // The window's pixels to paint into, or nothing (said once on stderr) when SDL gives none.
  bool output(OutputPixels& out);
  // Sends the painted rectangles (all of the window when none) to the screen.
  void showOutput(const Rect* rects, int count);
  void paintWhole(const OutputPixels& out);
  // A part of the client painted where the layout shows it; the output rectangle painted.
  Rect paintClient(const OutputPixels& out, Rect part);
  bool partPaintable(Rect painted) const;
  // Something besides the picture changed: the whole window is drawn next time.
  void redrawAll() { needRender_ = wholeWindow_ = true; }
  void changed(Rect r);
  void pointer(const SDL_Event& e);
  void keyDown(const SDL_KeyboardEvent& e);
  void keyUp(const SDL_KeyboardEvent& e);
  void text(const char* utf8);
  void post(MsgKind kind, int32_t a = 0, int32_t b = 0) { queue_.post(Message{kind, a, b}); }
  // Game pads (sdl_pad.cpp): plugged in and out at any time, their buttons taken as keys.
  void padEvent(const SDL_Event& e);
  void padButton(PadButton b, bool down);
  void padKey(int32_t vk, bool down);
  Uint32 keyWindowId() const;  // the window that has the keys: an open box's own, else this one
  std::vector<SDL_GameController*> pads_;
  StickArrows padArrows_;
  StickPointer padPointer_;
  std::chrono::steady_clock::time_point padSteppedAt_{};
  int32_t pointerX_ = kClientWidth / 2, pointerY_ = kClientHeight / 2;  // logical, as last posted
  void toOutput(int wx, int wy, double& px, double& py) const;
  void menuInput(const MenuInput& in);
  // Brings the strip for F10 or Alt where it is away (in full screen); whether there is one now.
  bool stripForMenuKey();
  bool stripForKeys_ = false;  // the strip is shown only while the keys use it
  void applyCursor();
  void rebuildCursor();
  void fitWindowToPicture();
  Rect popupOnScreen();

  EventQueue& queue_;
  Transcript& transcript_;
  Speech& speech_;
  ScaleMode scaleMode_ = ScaleMode::Fill;
  const bool scaleForced_;
  SDL_Window* window_ = nullptr;
  // Where the window's pixels are painted when SDL's surface has another layout than 0x00RRGGBB;
  // converted into the surface rectangle by rectangle.
  SDL_Surface* stage_ = nullptr;
  bool staged_ = false;
  bool noOutputSaid_ = false;

  ClientImage client_;
  // Above 1x: the client at the whole factor for the scale (1x presents enlarged into it, the
  // engine's scaled presents copied in), from which the picture is painted. None at 1x and below.
  std::unique_ptr<ScaledClient> scaled_;
  void presented(Rect clientPart);
  Rect dirty_;  // the part of client_ not yet in the window
  bool needRender_ = true;
  bool wholeWindow_ = true;  // more than dirty_ changed since the window was last drawn
  std::chrono::steady_clock::time_point lastRender_{};
  std::chrono::steady_clock::duration refresh_ = std::chrono::microseconds(16667);

  int outW_ = kClientWidth, outH_ = kClientHeight;
  ViewLayout layout_;
  double windowScale_ = 1.0;  // the picture's scale in window mode, kept across full screen and menu changes
  bool fullScreen_ = false;
  bool visible_ = false;
  std::string title_, titleSuffix_;  // Shift-JIS
  void showTitle();

  MenuBar menu_;
  bool menuAttached_ = false;
  std::unique_ptr<TextRenderer> text_;
  MenuView menuView_{nullptr};
  std::string menuSaid_;  // the menu label said last while the menu has the input (Shift-JIS)
  void sayMenuFocus();
  uint64_t drawnLook_ = ~uint64_t{0};
  int drawnScale_ = 0;
  Canvas stripCanvas_, popupCanvas_;
  Rect popupUnits_;

  std::shared_ptr<const CursorImage> cursorImage_;
  SDL_Cursor* custom_ = nullptr;
  SDL_Cursor* arrow_ = nullptr;
  int cursorScale_ = 0;
  bool pointerOnPicture_ = false;

  bool altDown_ = false, altAlone_ = false;
  std::array<bool, 256> swallowKeyUp_{};  // keys whose press the menu took
  std::array<bool, 2> swallowButtonUp_{};  // left, right: presses the menu took

  // One round of a modal box's loop: window timers and media notifications are dispatched as under
  // a modal dialog, SDL events go to handle() (and so to the open box), the window is drawn when due.
  void modalStep();

  // The input line while inputDialog() runs (see input_box.cpp).
  struct InputBox;
  InputBox* input_ = nullptr;
  Canvas dialogCanvas_;
  void inputEvent(const SDL_Event& e);
  void drawInputBox(const OutputPixels& out);

  // The message box while messageBox() runs (see box_window.cpp): over the picture, or in a small
  // window of its own when it has no owner or the game window is not shown.
  struct OpenBox;
  OpenBox* box_ = nullptr;
  Canvas boxCanvas_;
  bool boxDrawn_ = false;  // boxCanvas_ holds the open box
  bool openOwnWindow(OpenBox& box);
  void boxEvent(const SDL_Event& e);
  void boxPointer(const SDL_Event& e, double px, double py);
  void drawBoxInWindow(const OutputPixels& out);
  bool boxOverPicture() const;
  void renderOwnBox();
};

}  // namespace zorv::platform
