// The window's modal text input: a small box drawn over the picture with the title, the prompt, one
// edit line and the accepting button. Enter accepts, Escape cancels; the close box cancels too and is
// passed on as a Close message afterwards. A request that cannot be cancelled ignores both. Typing
// goes through SDL's text input, so the desktop's input method composes Japanese; the composition is
// shown underlined at the end of the line until it is committed. Window timers keep running
// meanwhile, as they do under a modal dialog.
#include <algorithm>

#include "common/sjis.h"
#include "platform/sdl/key_map.h"
#include "platform/sdl/line_edit.h"
#include "platform/sdl/sdl_window.h"

namespace zorv::platform {

namespace {
constexpr int kTextSize = 12;
constexpr int kGapPoints = 20;  // between the button and the box's right edge, with a requested layout

// Where the parts of the box lie, in units (logical pixels) from its top-left corner.
struct BoxLayout {
  int w = 400, h = 92;
  Rect edit{10, 48, 300, 22};
  Rect button{320, 48, 70, 22};
};

// The standard layout, or the requested one in points converted at the display's resolution: the
// box's outer size, the edit line's size from its own corner, and the button as high as the edit
// line, level with it, one gap from the right edge.
BoxLayout layoutFor(const InputRequest& request) {
  BoxLayout l;
  if (!request.layoutPoints) return l;
  float hdpi = 96, vdpi = 96;
  if (SDL_GetDisplayDPI(0, nullptr, &hdpi, &vdpi) != 0 || hdpi <= 0 || vdpi <= 0) hdpi = vdpi = 96;
  const InputRequest::Points& p = *request.layoutPoints;
  const int h = static_cast<int>(hdpi), v = static_cast<int>(vdpi);
  l.w = std::clamp(pointsToPixels(p.dialogW, h), 120, kClientWidth);
  l.h = std::clamp(pointsToPixels(p.dialogH, v), 72, kClientHeight);
  l.edit.w = std::clamp(pointsToPixels(p.editW, h), 16, l.w - l.edit.x);
  l.edit.h = std::clamp(pointsToPixels(p.editH, v), 12, l.h - l.edit.y);
  l.button.w += 1;
  l.button.h = l.edit.h;
  l.button.y = l.edit.y;
  l.button.x = std::max(0, l.w - l.button.w - pointsToPixels(kGapPoints, h) - 1);
  return l;
}
}  // namespace

struct SdlWindow::InputBox {
  const InputRequest& request;
  LineEdit edit;
  BoxLayout layout;
  std::string composition;  // UTF-8: what the input method has not committed yet
  bool done = false, accepted = false, closeAsked = false;
};

std::optional<std::string> SdlWindow::inputDialog(const InputRequest& request) {
  InputBox box{request, LineEdit(request.initial, request.maxBytes, request.digitsOnly), layoutFor(request), {}};
  menuView_.close();
  sayMessageBox(speech_, request.title, request.prompt);
  input_ = &box;
  redrawAll();
  if (!visible_) show(true);
  while (!box.done) modalStep();
  input_ = nullptr;
  redrawAll();
  if (box.closeAsked) post(MsgKind::Close);
  if (!box.accepted) return std::nullopt;
  return box.edit.text();
}

// Called from handle() while the box is open: every event is the box's.
void SdlWindow::inputEvent(const SDL_Event& e) {
  InputBox& box = *input_;
  switch (e.type) {
    case SDL_QUIT:
      if (box.request.cancellable) box.closeAsked = box.done = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE && box.request.cancellable) box.closeAsked = box.done = true;
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) relayout();
      redrawAll();
      break;
    case SDL_KEYDOWN: {
      // The release of a key pressed in the box (Enter, Escape) is the box's too.
      int32_t vk = virtualKey(e.key.keysym.sym, (e.key.keysym.mod & KMOD_NUM) != 0);
      if (vk > 0 && vk < 256) swallowKeyUp_[vk] = true;
      switch (e.key.keysym.sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: box.accepted = box.done = true; break;
        case SDLK_ESCAPE:
          if (box.request.cancellable) box.done = true;
          break;
        case SDLK_BACKSPACE:
          if (box.composition.empty()) box.edit.backspace();  // else the input method edits its own text
          break;
        default: break;
      }
      redrawAll();
      break;
    }
    case SDL_KEYUP: {
      int32_t vk = virtualKey(e.key.keysym.sym, (e.key.keysym.mod & KMOD_NUM) != 0);
      if (vk > 0 && vk < 256) swallowKeyUp_[vk] = false;  // released inside the box: nothing left over
      break;
    }
    case SDL_TEXTINPUT:
      box.edit.type(e.text.text);
      box.composition.clear();
      redrawAll();
      break;
    case SDL_TEXTEDITING:
      box.composition = e.edit.text;
      redrawAll();
      break;
    default: break;
  }
}

void SdlWindow::drawInputBox(const OutputPixels& out) {
  const int k = layout_.uiScale;
  const BoxLayout& l = input_->layout;
  Canvas& c = dialogCanvas_;
  c.resize(l.w * k, l.h * k);
  auto box = [&](int x, int y, int w, int h, uint32_t colour) { c.fill(Rect{x * k, y * k, w * k, h * k}, colour); };
  box(0, 0, l.w, l.h, 0xFF808080);
  box(1, 1, l.w - 2, l.h - 2, 0xFFF0F0F0);
  box(1, 1, l.w - 2, 20, 0xFF3875D7);
  box(l.edit.x, l.edit.y, l.edit.w, l.edit.h, 0xFF808080);
  box(l.edit.x + 1, l.edit.y + 1, l.edit.w - 2, l.edit.h - 2, 0xFFFFFFFF);
  const bool button = !input_->request.button.empty();
  if (button) {
    box(l.button.x, l.button.y, l.button.w, l.button.h, 0xFF202020);
    box(l.button.x + 1, l.button.y + 1, l.button.w - 2, l.button.h - 2, 0xFFE0E0E0);
  }
  const int textTop = l.edit.y + std::max(0, (l.edit.h - 16) / 2);
  int caret = l.edit.x + 4;
  if (text_) {
    const int size = kTextSize * k;
    text_->draw(c, 8 * k, 4 * k, sjisToUtf8(input_->request.title), size, 0xFFFFFF);
    text_->draw(c, 10 * k, 27 * k, sjisToUtf8(input_->request.prompt), size, 0x000000);
    caret += text_->draw(c, caret * k, textTop * k, sjisToUtf8(input_->edit.text()), size, 0x000000) / k;
    if (!input_->composition.empty()) {
      int w = text_->draw(c, caret * k, textTop * k, input_->composition, size, 0x3040A0) / k;
      box(caret, textTop + 14, w, 1, 0xFF3040A0);
      caret += w;
    }
    if (button) {
      const std::string label = sjisToUtf8(input_->request.button);
      int w = text_->measure(label, size) / k;
      text_->draw(c, (l.button.x + (l.button.w - w) / 2) * k, (l.button.y + std::max(0, (l.button.h - 14) / 2)) * k, label,
                  size, 0x000000);
    }
    if (input_->request.cancellable && l.h >= 86)
      text_->draw(c, 10 * k, (l.h - 18) * k, "Enter: OK   Esc: cancel", size - 2 * k, 0x606060);
  }
  box(std::min(caret, l.edit.x + l.edit.w - 4), textTop, 1, 14, 0xFF000000);
  const double s = layout_.scale;
  SDL_Rect r{layout_.picture.x + static_cast<int>((layout_.picture.w - l.w * s) / 2),
             layout_.picture.y + static_cast<int>((layout_.picture.h - l.h * s) / 2), static_cast<int>(l.w * s),
             static_cast<int>(l.h * s)};
  // The input method's candidate list opens below the edit line.
  SDL_Rect ime{r.x + static_cast<int>(l.edit.x * s), r.y + static_cast<int>(l.edit.y * s), static_cast<int>(l.edit.w * s),
               static_cast<int>(l.edit.h * s)};
  SDL_SetTextInputRect(&ime);
  paintCanvas(out, c, Rect{r.x, r.y, r.w, r.h});
}

}  // namespace zorv::platform
