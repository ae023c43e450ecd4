// The lookback screen: a page of the history drawn over the message window's background in the
// lookback colour, into the front picture only (the text layers keep the page being read), with an up
// button at the window's top-right corner and a down button at its bottom-right corner.
#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/message_pump.h"
#include "engine/graphics/effects.h"
#include "engine/graphics/image_loader.h"
#include "engine/graphics/layers.h"
#include "engine/media/sound_player.h"
#include "engine/text/line_cells.h"
#include "engine/text/lookback.h"
#include "engine/text/text_glyphs.h"
#include "engine/text/text_window.h"

namespace zorv::engine {

using platform::Message;
using platform::MsgKind;

namespace {

// The lookback's sounds are WAVE sounds like the click wait's: one replaces the voice still sounding.
void playLookbackSound(Engine& e, const std::string& name) {
  if (!name.empty()) playWave(e, name, false);
}

// -1 towards older pages (the wheel turned up, Page Up, Up, Left), +1 towards newer ones (the wheel
// turned down, Page Down, Down, Right), else 0.
int32_t stepOf(const Message& m) {
  namespace key = platform::key;
  if (m.kind == MsgKind::MouseWheel) return m.a > 0 ? -1 : m.a < 0 ? 1 : 0;
  if (m.a == key::PageUp || m.a == key::Up || m.a == key::Left) return -1;
  if (m.a == key::PageDown || m.a == key::Down || m.a == key::Right) return 1;
  return 0;
}

class LookbackScreen {
 public:
  explicit LookbackScreen(Engine& e)
      : e_(e),
        w_(e.text.window.edit()),
        look_(e.text.lookbackLook),
        pages_(e.text.lookback.pages()),
        n_(pages_ - 1),
        box_(windowArea(e, 0)) {}

  void run();

 private:
  void showPage(bool first);
  void drawText();
  void saveCorners();
  void drawButtons();
  void presentButtons();
  // -1 over the top third of the window when an older page exists, +1 over the bottom third when a
  // newer one does, else 0.
  int32_t hoverAt(int32_t y) const;
  void hover(int32_t h);
  void turn(int32_t by);
  void leave();

  Engine& e_;
  TextWindow& w_;
  LookbackLook& look_;
  const int32_t pages_;
  int32_t n_;
  // The window on the screen: its rectangle clamped as the drawer clamps it (one restored from a save
  // may not be yet).
  const InclusiveRect box_;
  int32_t hover_ = 0;
  Surface reading_;  // the screen as it stood when the lookback opened
  // The screen under the two buttons, and where they stand.
  Surface upUnder_, downUnder_;
  // The same at output resolution while the screen is kept sharp (sharp_screen.h).
  Surface readingTwin_, upUnderTwin_, downUnderTwin_;
  int32_t buttonW_ = 0, buttonH_ = 0;
  int32_t cornerX_ = 0, upY_ = 0, downY_ = 0;
};

void LookbackScreen::run() {
  ReaderState& h = e_.reader;
  auto& queue = e_.platform.queue();
  reading_ = e_.graphics.frontSurface;
  saveTwinPart(e_, e_.graphics.frontSurface, 0, 0, kScreenWidth, kScreenHeight, readingTwin_);
  showPage(true);
  for (;;) {
    Message m;
    if (!queue.waitFor(m, kWaitSliceMs)) continue;
    queue.dispatch(m);
    switch (m.kind) {
      case MsgKind::MouseMove:
        hover(hoverAt(m.b));
        break;
      case MsgKind::MouseWheel:
      case MsgKind::KeyDown: {
        const int32_t step = stepOf(m);
        if (step < 0 && n_ > 0) {
          turn(-1);
        } else if (step > 0 && n_ < pages_ - 1) {
          turn(+1);
        } else if (step > 0 && m.kind == MsgKind::MouseWheel) {
          return leave();  // turned down past the newest page: back to the page being read
        }
        break;
      }
      case MsgKind::Char:
        // Enter reads on from the start of the page shown: the text wait the lookback returns to
        // takes the reader back there.
        if (m.a == '\r') {
          h.clicked = false;
          h.backAsked = pages_ - n_;
          return leave();
        }
        break;
      default:
        break;
    }
    if (h.clicked) {
      h.clicked = false;
      if (hover_ != 0) turn(hover_);
    }
    if (h.rightClicked) {
      h.rightClicked = false;
      return leave();
    }
  }
}

void LookbackScreen::showPage(bool first) {
  if (first) hideWindow(e_);
  w_.composed = false;
  compose(e_, kWholeScreen);
  paintWindowBackground(e_, e_.graphics.composeSurface, box_);
  const InclusiveRect shown = windowArea(e_, 2);
  if (first) {
    runWindowEffect(e_, shown);
  } else {
    runEffect(e_, 1, 0, "", shown);
  }
  drawText();
  saveCorners();
  // Only a move of the pointer lights a button (none is lit when the lookback opens); a turned page
  // may have lost the button that was lit, and a click must not turn past the oldest or newest page.
  if (first || (hover_ == -1 && n_ == 0) || (hover_ == 1 && n_ == pages_ - 1)) hover_ = 0;
  drawButtons();
  presentRegion(e_, e_.graphics.frontSurface, shown);
  presentButtons();
}

void LookbackScreen::drawText() {
  selectGlyphFont(e_);
  const InclusiveRect& area = box_;
  const std::string_view page = lookbackPage(e_.text.lookback, n_);
  // Wide: a damaged history restored from a save may hold more than the window ever did.
  int64_t x = w_.originX, y = w_.originY;
  for (size_t i = 0; i < page.size();) {
    if (page[i] == '\n') {
      x = w_.originX;
      y += w_.pitchY;
      ++i;
      continue;
    }
    if (i + 1 >= page.size()) break;
    const auto first = static_cast<uint8_t>(page[i]), second = static_cast<uint8_t>(page[i + 1]);
    i += 2;
    // Only cells the drawer itself could have drawn in this window: inside it, with the pixel right
    // of the cell (the shadow's) on the screen.
    const bool inside = w_.fontW > 0 && w_.fontH > 0 && x >= area.left && y >= area.top &&
                        x + w_.fontW < area.right && y + w_.fontH < area.bottom;
    if (inside) {
      drawGlyphCell(e_, first, second, w_.fontW, w_.fontH, w_.bold != 0, static_cast<int>(x), static_cast<int>(y),
                    look_.colour, w_.shadow != 0, false);
    }
    x += w_.pitchX;
  }
}

void LookbackScreen::saveCorners() {
  const Surface& up = look_.buttons[kUpOn];
  buttonW_ = up.cellWidth();
  buttonH_ = up.height;
  cornerX_ = box_.right - buttonW_;
  upY_ = box_.top;
  downY_ = box_.bottom - buttonH_;
  const Surface& front = e_.graphics.frontSurface;
  if (buttonW_ <= 0 || buttonH_ <= 0) return;
  upUnder_.create(buttonW_, buttonH_);
  upUnder_.copyFrom(0, 0, buttonW_, buttonH_, front, cornerX_, upY_);
  downUnder_.create(buttonW_, buttonH_);
  downUnder_.copyFrom(0, 0, buttonW_, buttonH_, front, cornerX_, downY_);
  saveTwinPart(e_, front, cornerX_, upY_, buttonW_, buttonH_, upUnderTwin_);
  saveTwinPart(e_, front, cornerX_, downY_, buttonW_, buttonH_, downUnderTwin_);
}

void LookbackScreen::drawButtons() {
  if (buttonW_ <= 0 || buttonH_ <= 0) return;
  Surface& front = e_.graphics.frontSurface;
  front.copyFrom(cornerX_, upY_, buttonW_, buttonH_, upUnder_, 0, 0);
  front.copyFrom(cornerX_, downY_, buttonW_, buttonH_, downUnder_, 0, 0);
  restoreTwinPart(e_, front, cornerX_, upY_, upUnderTwin_);
  restoreTwinPart(e_, front, cornerX_, downY_, downUnderTwin_);
  if (n_ > 0) look_.buttons[hover_ == -1 ? kUpOn : kUpOff].drawTo(front, &kWholeScreen, cornerX_, upY_);
  if (n_ < pages_ - 1) look_.buttons[hover_ == 1 ? kDownOn : kDownOff].drawTo(front, &kWholeScreen, cornerX_, downY_);
  enlargeChanged(e_, front, cornerX_, upY_, upUnder_);
  enlargeChanged(e_, front, cornerX_, downY_, downUnder_);
}

int32_t LookbackScreen::hoverAt(int32_t y) const {
  if (y < box_.top || y > box_.bottom) return 0;
  if (n_ > 0 && y < (box_.bottom + 2 * box_.top) / 3) return -1;
  if (n_ < pages_ - 1 && y > (box_.top + 2 * box_.bottom) / 3) return 1;
  return 0;
}

void LookbackScreen::hover(int32_t h) {
  if (h == hover_) return;
  hover_ = h;
  drawButtons();
  presentButtons();
}

void LookbackScreen::presentButtons() {
  if (buttonW_ <= 0 || buttonH_ <= 0) return;
  const Surface& front = e_.graphics.frontSurface;
  presentRegion(e_, front, {cornerX_, upY_, cornerX_ + buttonW_ - 1, upY_ + buttonH_ - 1});
  presentRegion(e_, front, {cornerX_, downY_, cornerX_ + buttonW_ - 1, downY_ + buttonH_ - 1});
}

void LookbackScreen::turn(int32_t by) {
  n_ += by;
  playLookbackSound(e_, look_.pageSound);
  showPage(false);
}

void LookbackScreen::leave() {
  hideWindow(e_);
  w_.composed = w_.shown = true;
  // The page as the screen showed it: a recomposition would lose what only the screen holds, the
  // wait's cursor and the margin that clearing the window paints beside it.
  e_.graphics.composeSurface.copyFrom(0, 0, kScreenWidth, kScreenHeight, reading_, 0, 0);
  restoreTwinPart(e_, e_.graphics.composeSurface, 0, 0, readingTwin_);
  runWindowEffect(e_, kWholeScreen);
}

}  // namespace

bool showLookback(Engine& e) {
  if (e.text.lookback.pages() <= 0) {
    playLookbackSound(e, e.text.lookbackLook.refuseSound);
    return false;
  }
  LookbackScreen(e).run();
  return true;
}

void startLookback(Engine& e) { e.text.lookbackLook = LookbackLook{}; }

void setLookbackRefusal(Engine& e, std::string_view sound) { e.text.lookbackLook.refuseSound = sound; }

void loadLookbackButtons(Engine& e) {
  LookbackLook& look = e.text.lookbackLook;
  if (look.buttonsLoaded) return;
  constexpr std::string_view kFiles[4] = {"uoncur.bmp", "uoffcur.bmp", "doncur.bmp", "doffcur.bmp"};
  for (size_t i = 0; i < 4; ++i) loadOptionalTag(e, look.buttons[i], kFiles[i]);
  look.buttonsLoaded = true;
}

}  // namespace zorv::engine
