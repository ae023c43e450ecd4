/*
 * Carries pictures from the presents to the window's surface. A present is copied into client_,
 * enlarged into scaled_ while that exists, and its rectangle joins dirty_, in client coordinates,
 * until render() paints it through layout_. relayout() is the hub for geometry: it derives
 * layout_, scaled_, the menu's area and the cursor's size from the window's size and mode, so
 * those inputs must be updated before it is called. It ends by setting wholeWindow_, because the
 * old positions on screen no longer hold.
 */
#include "platform/sdl/sdl_window.h"

#include <errno.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

#include "common/sjis.h"
#include "platform/png_file.h"

extern const uint8_t kWindowIconPng[];
extern const size_t kWindowIconPngSize;

namespace zorv::platform {

namespace {

// The smallest rectangle around both. An empty one adds nothing, so a cleared dirty_ simply takes
// on the next change. Pixels between the two are included: {0,0,10,10} and {20,5,10,10} give
// {0,0,30,15}.
Rect unite(Rect a, Rect b) {
  if (a.w <= 0 || a.h <= 0) return b;
  if (b.w <= 0 || b.h <= 0) return a;
  int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

SDL_Rect sdl(Rect r) { return SDL_Rect{r.x, r.y, r.w, r.h}; }

}  // namespace

// scaleForced_ records whether a mode was given at all, so a forced Fill also locks out
// setPictureFit(), though it equals the default.
SdlWindow::SdlWindow(EventQueue& queue, Transcript& transcript, Speech& speech, std::optional<ScaleMode> forced)
    : queue_(queue),
      transcript_(transcript),
      speech_(speech),
      scaleMode_(forced.value_or(ScaleMode::Fill)),
      scaleForced_(forced) {}

// The window is owned before init() runs, so a failure halfway is cleaned up by the destructor,
// which tests each handle.
std::unique_ptr<SdlWindow> SdlWindow::create(EventQueue& queue, Transcript& transcript, Speech& speech,
                                             std::optional<ScaleMode> forced, std::string* why) {
  std::unique_ptr<SdlWindow> w(new SdlWindow(queue, transcript, speech, forced));
  if (!w->init(why)) return nullptr;
  return w;
}

// Only a missing window or surface makes this fail. Without an icon, a known refresh rate or menu
// text the window still opens.
bool SdlWindow::init(std::string* why) {
  auto fail = [&](const char* what) {
    if (why) *why = std::string(what) + ": " + SDL_GetError();
    return false;
  };
  window_ = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kClientWidth, kClientHeight,
                             SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) return fail("cannot create the window");
  // The picture is never shown smaller than its own size.
  SDL_SetWindowMinimumSize(window_, kClientWidth, kClientHeight);
  // When the desktop's usable area is unknown, windowScale_ stays 1 and the window keeps the size
  // it was created with.
  SDL_Rect usable;
  const int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
  if (SDL_GetDisplayUsableBounds(display, &usable) == 0) {
    // The scale comes first because fitWindowToPicture() reads it, and the window is centred again
    // afterwards because its size may have changed.
    windowScale_ = openingScale(usable.w, usable.h);
    fitWindowToPicture();
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED_DISPLAY(display), SDL_WINDOWPOS_CENTERED_DISPLAY(display));
  }
  setIcon();
  // On X11 the window's pixels go straight to the server (shared memory) rather than through an
  // OpenGL texture, which would draw the whole window again for every change; elsewhere (Wayland)
  // SDL's own choice stands. A hint given by the user wins.
  if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::string_view(driver) == "x11")
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  // SDL settles how the pixels travel when the surface is first requested, so the hint has to be
  // in place before this call.
  if (SDL_GetWindowSurface(window_) == nullptr) return fail("cannot draw into the window");
  dirty_ = Rect{0, 0, kClientWidth, kClientHeight};
  arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);

  SDL_DisplayMode mode;
  // SDL reports a rate of 0 when it does not know it; refresh_ then keeps its default of 16667
  // microseconds. At 50 Hz it becomes 20000.
  if (SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
    refresh_ = std::chrono::microseconds(1000000 / mode.refresh_rate);

  std::string reason;
  text_ = TextRenderer::create(&reason);
  if (!text_) std::fprintf(stderr, "zorvel: menu labels cannot be drawn: %s\n", reason.c_str());
  // The view keeps working with text_ through a plain pointer, which is null when no renderer
  // could be made.
  menuView_ = MenuView(text_.get());
  SDL_StartTextInput();
  // Has to follow the assignment of menuView_, since it gives that view its area.
  relayout();
  return true;
}

SdlWindow::~SdlWindow() {
  for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
  if (stage_) SDL_FreeSurface(stage_);
  if (custom_) SDL_FreeCursor(custom_);
  if (arrow_) SDL_FreeCursor(arrow_);
  if (window_) SDL_DestroyWindow(window_);
}

void SdlWindow::setTitle(std::string_view sjis) {
  title_ = std::string(sjis);
  transcript_.noteSjis("title", {title_ + titleSuffix_});
  showTitle();
}

// Unlike setTitle(), a repeated suffix stops here, so the transcript gets no second entry for it.
void SdlWindow::setTitleSuffix(std::string_view sjis) {
  if (sjis == titleSuffix_) return;
  titleSuffix_ = std::string(sjis);
  transcript_.noteSjis("title", {title_ + titleSuffix_});
  showTitle();
}

void SdlWindow::showTitle() {
  // Until the game names itself the window carries the program's name.
  const std::string name = title_.empty() ? std::string(program_invocation_short_name) : sjisToUtf8(title_);
  SDL_SetWindowTitle(window_, (name + sjisToUtf8(titleSuffix_)).c_str());
}

void SdlWindow::setIcon() {
  auto png = decodePng({kWindowIconPng, kWindowIconPngSize});
  if (!png) return;
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, png->width, png->height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!icon) return;
  // The decoder puts transparent pixels on black: black is the icon's clear background.
  for (int y = 0; y < png->height; ++y) {
    // The pitch counts bytes and may exceed four times the width, so the row is found in bytes
    // before the cast to pixels.
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(icon->pixels) + y * icon->pitch);
    for (int x = 0; x < png->width; ++x) {
      const uint32_t rgb = png->at(x, y) & 0xFFFFFF;
      // The alpha byte is added by hand: 0x102030 becomes 0xFF102030, while 0 stays fully clear.
      row[x] = rgb == 0 ? 0 : 0xFF000000u | rgb;
    }
  }
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
}

// visible_ must change before renderIfDue(), as msUntilRender() reports nothing to draw for a
// hidden window. Changes made while hidden collect in dirty_, and showing the window draws all of
// it.
void SdlWindow::show(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  if (visible) {
    SDL_ShowWindow(window_);
    redrawAll();
    renderIfDue();
  } else {
    SDL_HideWindow(window_);
  }
}

void SdlWindow::bringForward() {
  if (!visible_) return;
  if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window_);
  SDL_RaiseWindow(window_);
}

// True also when the window is already in the wanted mode. After a failure fullScreen_ and the
// layout keep describing the mode still in force.
bool SdlWindow::setFullScreen(bool on) {
  if (on == fullScreen_) return true;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    std::fprintf(stderr, "zorvel: cannot switch %s full screen: %s\n", on ? "to" : "from", SDL_GetError());
    return false;
  }
  fullScreen_ = on;
  menuView_.close();
  // windowScale_ was left alone by sizeChanged() during full screen, so the window returns to its
  // earlier scale.
  if (!on) fitWindowToPicture();
  relayout();
  return true;
}

// Changes only how the picture sits in the window; the window keeps its size.
void SdlWindow::setPictureFit(PictureFit fit) {
  const ScaleMode mode = fit == PictureFit::WholeSteps ? ScaleMode::Integer : ScaleMode::Fill;
  if (scaleForced_ || mode == scaleMode_) return;
  scaleMode_ = mode;
  relayout();
}

// Asks for a size that holds the picture at windowScale_, plus the strip at the same scale when
// the menu is attached. The layout is not touched, so callers that change it follow with
// relayout(), which reads the size really granted.
void SdlWindow::fitWindowToPicture() {
  // A maximised window keeps the size the desktop gives it (and gets it back after full screen).
  if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) return;
  int w = static_cast<int>(std::lround(kClientWidth * windowScale_));
  int h = static_cast<int>(std::lround((kClientHeight + (menuAttached_ ? kMenuStripHeight : 0)) * windowScale_));
  SDL_SetWindowSize(window_, w, h);
}

void SdlWindow::attachMenu(bool attached) {
  stripForKeys_ = false;  // the program's word stands
  if (attached == menuAttached_) return;
  menuAttached_ = attached;
  if (!attached) menuView_.close();
  // The window grows or shrinks by the strip, so that the picture keeps its size.
  if (!fullScreen_) fitWindowToPicture();
  relayout();
}

void SdlWindow::relayout() {
  SDL_GetWindowSizeInPixels(window_, &outW_, &outH_);
  // The old scale is kept for the comparison below, since layout_ is replaced on the next line.
  const double before = layout_.scale;
  layout_ = layoutView(outW_, outH_, fullScreen_, menuAttached_, scaleMode_);
  const int factor = wholeScaleFor(layout_.scale);
  if (factor == 1) {
    scaled_.reset();
  } else if (!scaled_ || scaled_->factor() != factor) {
    // A new buffer starts from the entire client, because later presents enlarge only the part
    // they change. A factor that stays the same keeps the buffer, and with it any sharper picture
    // the program has put there.
    scaled_ = std::make_unique<ScaledClient>(layout_.scale);
    scaled_->enlargeFrom(client_, Rect{0, 0, kClientWidth, kClientHeight});
  }
  // The program composes its picture again for the new scale (what it draws sharper than the 1x
  // picture shows enlarged until then).
  if (layout_.scale != before) post(MsgKind::Paint);
  int mw = 0, mh = 0;
  menuArea(layout_, outH_, mw, mh);
  menuView_.setArea(mw, mh);
  if (cursorImage_ && cursorScale_ != layout_.uiScale) rebuildCursor();
  redrawAll();
}

// relayout() has to run first, as the scale kept is the one it settles on, not the raw fit: in
// Fill a window with room for 2.1 is laid out at 2, and 2 is remembered.
void SdlWindow::sizeChanged() {
  relayout();
  // Only a size the window really took counts as the user's choice of scale: a mode switch in
  // progress, or the screen's size while maximised, must not change the size the window returns to.
  if (!fullScreen_ && !(SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED)) windowScale_ = layout_.scale;
}

// An empty rectangle, such as a present clipped away entirely, causes no draw. Changes arriving
// before the next refresh merge into one rectangle.
void SdlWindow::changed(Rect r) {
  if (r.w <= 0 || r.h <= 0) return;
  dirty_ = unite(dirty_, r);
  needRender_ = true;
  renderIfDue();
}

// The enlarged copy must be brought up to date first: changed() may draw at once, and while
// scaled_ exists the picture is painted from it.
void SdlWindow::presented(Rect clientPart) {
  if (scaled_) scaled_->enlargeFrom(client_, clientPart);
  changed(clientPart);
}

void SdlWindow::presentBottomUp24(const uint8_t* bits, int width, int height, int stride, Rect src, int dstX,
                                  int dstY) {
  presented(client_.blitBottomUp24(bits, width, height, stride, src, dstX, dstY));
}

// Goes straight into the enlarged copy and leaves client_ as it was, so client() does not show it.
// Without an enlarged copy the call does nothing.
void SdlWindow::presentScaled24(const uint8_t* bits, int width, int height, int stride, int factor, Rect part) {
  if (scaled_) changed(scaled_->blitScaled24(bits, width, height, stride, factor, part));
}

void SdlWindow::presentTopDown32(const uint32_t* pixels, int width, int height, Rect src, int dstX, int dstY,
                                 int scale) {
  presented(client_.blitTopDown32(pixels, width, height, src, dstX, dstY, scale));
}

uint32_t SdlWindow::msUntilRender() const {
  if (!needRender_ || !visible_) return UINT32_MAX;
  auto due = lastRender_ + refresh_;
  auto now = std::chrono::steady_clock::now();
  if (now >= due) return 0;
  // Rounded up: 0.3 ms left gives 1. Rounding down would give 0, and renderIfDue() would draw
  // before the refresh interval has passed.
  return static_cast<uint32_t>(std::chrono::ceil<std::chrono::milliseconds>(due - now).count());
}

void SdlWindow::renderIfDue() {
  if (msUntilRender() == 0) render();
}

// popupUnits_ is measured in unscaled units from the strip's corner: at scale 1.5 an x of 10 lies
// 15 pixels right of it.
Rect SdlWindow::popupOnScreen() {
  const double s = layout_.scale;
  return Rect{layout_.strip.x + static_cast<int>(std::lround(popupUnits_.x * s)),
              layout_.strip.y + static_cast<int>(std::lround(popupUnits_.y * s)),
              static_cast<int>(std::lround(popupUnits_.w * s)), static_cast<int>(std::lround(popupUnits_.h * s))};
}

// Called anew for each draw, because SDL replaces the surface when the window changes size and
// older pixel pointers then go stale.
bool SdlWindow::output(OutputPixels& out) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) {
    if (!noOutputSaid_) std::fprintf(stderr, "%s: the window cannot be drawn: %s\n", programName(), SDL_GetError());
    noOutputSaid_ = true;
    return false;
  }
  const SDL_PixelFormat* f = surface->format;
  // The painters write 0x00RRGGBB words, so they may write into the surface only when its masks
  // match that exactly.
  const bool direct = f->BytesPerPixel == 4 && f->Rmask == 0xFF0000u && f->Gmask == 0xFF00u && f->Bmask == 0xFFu;
  SDL_Surface* target = surface;
  staged_ = !direct;
  if (!direct) {
    if (!stage_ || stage_->w != surface->w || stage_->h != surface->h) {
      if (stage_) SDL_FreeSurface(stage_);
      stage_ = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_RGB888);
      if (!stage_) return false;
      // A new stage holds none of the earlier picture, so painting just the changed part would
      // leave the rest blank.
      wholeWindow_ = true;
    }
    target = stage_;
  }
  if (target->w != outW_ || target->h != outH_) {
    // The surface follows the window's size before the size event arrives: lay out for it now.
    relayout();
  }
  out = OutputPixels{static_cast<uint32_t*>(target->pixels), target->pitch, target->w, target->h};
  return true;
}

// A count of 0 stands for the whole window. With a stage in use, the same areas are first
// converted into the surface.
void SdlWindow::showOutput(const Rect* rects, int count) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return;
  std::vector<SDL_Rect> list;
  for (int i = 0; i < count; ++i) list.push_back(sdl(rects[i]));
  if (staged_ && stage_) {
    if (list.empty()) {
      SDL_BlitSurface(stage_, nullptr, surface, nullptr);
    } else {
      for (SDL_Rect r : list) {
        // SDL writes the clipped result back into the destination rectangle, so it gets a copy and
        // the list stays intact for the update below.
        SDL_Rect to = r;
        SDL_BlitSurface(stage_, &r, surface, &to);
      }
    }
  }
  if (list.empty()) SDL_UpdateWindowSurface(window_);
  else SDL_UpdateWindowSurfaceRects(window_, list.data(), static_cast<int>(list.size()));
}

// A part of the picture is shown alone only with nothing drawn over it.
bool SdlWindow::partPaintable(Rect painted) const {
  if (input_ || boxOverPicture() || (menuAttached_ && menuView_.popupOpen())) return false;
  const Rect& st = layout_.strip;
  // Rectangles that merely touch do not overlap. This matters in full screen, where the strip lies
  // over the picture and painting the picture alone would wipe it out.
  const bool underStrip = menuAttached_ && st.w > 0 && st.h > 0 && painted.x < st.x + st.w && st.x < painted.x + painted.w &&
                          painted.y < st.y + st.h && st.y < painted.y + painted.h;
  return !underStrip;
}

// Paints from back to front: black, picture, strip, popup, input line, message box. Each layer
// covers the ones before it, so the order decides what stays visible.
void SdlWindow::paintWhole(const OutputPixels& out) {
  fillOutput(out, Rect{0, 0, out.width, out.height}, 0);
  paintClient(out, Rect{0, 0, kClientWidth, kClientHeight});
  if (menuAttached_ && layout_.strip.w > 0) {
    uint64_t look = menuView_.look(menu_);
    // The menu's canvases are drawn again only when its look or the whole scale changed; otherwise
    // the stored ones are reused.
    if (look != drawnLook_ || drawnScale_ != layout_.uiScale) {
      drawnLook_ = look;
      drawnScale_ = layout_.uiScale;
      menuView_.drawStrip(menu_, stripCanvas_, layout_.uiScale);
      popupUnits_ = menuView_.popupRect(menu_);
      menuView_.drawPopup(menu_, popupCanvas_, layout_.uiScale);
      // An empty popup canvas clears the rectangle too, so the width test below skips it.
      if (popupCanvas_.width <= 0 || popupCanvas_.height <= 0) popupUnits_ = {};
    }
    paintCanvas(out, stripCanvas_, layout_.strip);
    if (menuView_.popupOpen() && popupUnits_.w > 0) paintCanvas(out, popupCanvas_, popupOnScreen());
  }
  if (input_) drawInputBox(out);
  if (box_) drawBoxInWindow(out);
}

// Takes the part in client coordinates whichever source is used, and returns output coordinates
// for showOutput().
Rect SdlWindow::paintClient(const OutputPixels& out, Rect part) {
  const Rect& at = layout_.picture;
  if (scaled_) {
    const int k = scaled_->factor();
    // The enlarged copy has its own coordinates: with factor 3 the part {10,20,5,5} becomes
    // {30,60,15,15}.
    return paintComposed(out, scaled_->composed(), at, Rect{part.x * k, part.y * k, part.w * k, part.h * k});
  }
  if (at.w == kClientWidth && at.h == kClientHeight) return paintPicturePart(out, client_, part, at.x, at.y, 1);
  return paintComposed(out, PixelsIn{client_.data(), kClientWidth, kClientHeight, kClientWidth}, at, part);
}

void SdlWindow::render() {
  needRender_ = false;
  // Taken before painting, so the time spent drawing counts towards the interval. When output()
  // fails, dirty_ and wholeWindow_ are kept, and the next change draws what was missed.
  lastRender_ = std::chrono::steady_clock::now();
  OutputPixels out;
  if (!output(out)) return;
  Rect part;
  // Tested after output(), which may have made a new layout and asked for the whole window.
  if (!wholeWindow_ && dirty_.w > 0 && dirty_.h > 0) {
    part = clipToOutput(out, pictureArea(layout_, dirty_));
    if (!partPaintable(part)) wholeWindow_ = true;
  }
  if (wholeWindow_) {
    paintWhole(out);
    showOutput(nullptr, 0);
  } else if (part.w > 0) {
    const Rect painted = paintClient(out, dirty_);
    if (painted.w > 0) showOutput(&painted, 1);
  }
  // A layout made for the surface's new size is drawn already.
  needRender_ = wholeWindow_ = false;
  dirty_ = {};
}

void SdlWindow::rebuildCursor() {
  if (custom_) SDL_FreeCursor(custom_);
  // Cleared before the new one is built, so a missing or malformed image ends with the arrow.
  custom_ = nullptr;
  cursorScale_ = layout_.uiScale;
  const CursorImage* c = cursorImage_.get();
  if (c && c->width > 0 && c->height > 0 && c->rgba.size() == static_cast<size_t>(c->width) * c->height) {
    // The cursor grows with the picture, as it would on a display of the picture's size.
    const int k = cursorScale_;
    std::vector<uint32_t> px(static_cast<size_t>(c->width) * k * c->height * k);
    for (int y = 0; y < c->height * k; ++y)
      for (int x = 0; x < c->width * k; ++x)
        px[static_cast<size_t>(y) * c->width * k + x] = c->rgba[static_cast<size_t>(y / k) * c->width + x / k];
    // This surface borrows the memory of px, which therefore has to live until the surface is
    // freed.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), c->width * k, c->height * k, 32, c->width * k * 4,
                                                        SDL_PIXELFORMAT_ARGB8888);
    if (s) {
      // The hot spot is enlarged by the same factor, so that clicks still land under the tip.
      custom_ = SDL_CreateColorCursor(s, c->hotX * k, c->hotY * k);
      SDL_FreeSurface(s);
    }
  }
  applyCursor();
}

void SdlWindow::setCursor(std::shared_ptr<const CursorImage> cursor) {
  // The engine sets its cursor at nearly every message; only a new picture costs anything.
  if (cursor == cursorImage_) return;
  cursorImage_ = std::move(cursor);
  rebuildCursor();
}

void SdlWindow::applyCursor() {
  // Away from the picture, or without a usable image, the arrow is chosen.
  SDL_Cursor* want = (custom_ && pointerOnPicture_) ? custom_ : arrow_;
  if (want && SDL_GetCursor() != want) SDL_SetCursor(want);
}

}  // namespace zorv::platform
