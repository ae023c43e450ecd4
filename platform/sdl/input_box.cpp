// The window's modal text input: a small box drawn over the picture with the title, the prompt and
// one edit line. Enter accepts, Escape cancels; the close box cancels too and is passed on as a Close
// message afterwards. Window timers keep running meanwhile, as they do under a modal dialog.
#include <algorithm>

#include "common/sjis.h"
#include "platform/sdl/key_map.h"
#include "platform/sdl/line_edit.h"
#include "platform/sdl/sdl_window.h"

namespace zorv::platform {

namespace {
constexpr int kBoxWidth = 400, kBoxHeight = 92;  // units (logical pixels)
constexpr int kTextSize = 12;
}  // namespace

struct SdlWindow::InputBox {
  const InputRequest& request;
  LineEdit edit;
  bool done = false, accepted = false, closeAsked = false;
};

std::optional<std::string> SdlWindow::inputDialog(const InputRequest& request) {
  InputBox box{request, LineEdit(request.initial, request.maxBytes, request.digitsOnly)};
  menuView_.close();
  input_ = &box;
  needRender_ = true;
  if (!visible_) show(true);
  while (!box.done) modalStep();
  input_ = nullptr;
  needRender_ = true;
  if (box.closeAsked) post(MsgKind::Close);
  if (!box.accepted) return std::nullopt;
  return box.edit.text();
}

// Called from handle() while the box is open: every event is the box's.
void SdlWindow::inputEvent(const SDL_Event& e) {
  InputBox& box = *input_;
  switch (e.type) {
    case SDL_QUIT: box.closeAsked = box.done = true; break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) box.closeAsked = box.done = true;
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) relayout();
      needRender_ = true;
      break;
    case SDL_KEYDOWN: {
      // The release of a key pressed in the box (Enter, Escape) is the box's too.
      int32_t vk = virtualKey(e.key.keysym.sym, (e.key.keysym.mod & KMOD_NUM) != 0);
      if (vk > 0 && vk < 256) swallowKeyUp_[vk] = true;
      switch (e.key.keysym.sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: box.accepted = box.done = true; break;
        case SDLK_ESCAPE: box.done = true; break;
        case SDLK_BACKSPACE: box.edit.backspace(); break;
        default: break;
      }
      needRender_ = true;
      break;
    }
    case SDL_KEYUP: {
      int32_t vk = virtualKey(e.key.keysym.sym, (e.key.keysym.mod & KMOD_NUM) != 0);
      if (vk > 0 && vk < 256) swallowKeyUp_[vk] = false;  // released inside the box: nothing left over
      break;
    }
    case SDL_TEXTINPUT:
      box.edit.type(e.text.text);
      needRender_ = true;
      break;
    default: break;
  }
}

void SdlWindow::drawInputBox() {
  const int k = layout_.uiScale;
  Canvas& c = dialogCanvas_;
  c.resize(kBoxWidth * k, kBoxHeight * k);
  auto box = [&](int x, int y, int w, int h, uint32_t colour) { c.fill(Rect{x * k, y * k, w * k, h * k}, colour); };
  box(0, 0, kBoxWidth, kBoxHeight, 0xFF808080);
  box(1, 1, kBoxWidth - 2, kBoxHeight - 2, 0xFFF0F0F0);
  box(1, 1, kBoxWidth - 2, 20, 0xFF3875D7);
  box(10, 48, kBoxWidth - 20, 22, 0xFF808080);
  box(11, 49, kBoxWidth - 22, 20, 0xFFFFFFFF);
  int caret = 14;
  if (text_) {
    const int size = kTextSize * k;
    text_->draw(c, 8 * k, 4 * k, sjisToUtf8(input_->request.title), size, 0xFFFFFF);
    text_->draw(c, 10 * k, 27 * k, sjisToUtf8(input_->request.prompt), size, 0x000000);
    caret += text_->draw(c, 14 * k, 52 * k, sjisToUtf8(input_->edit.text()), size, 0x000000) / k;
    text_->draw(c, 10 * k, 74 * k, "Enter: OK   Esc: cancel", size - 2 * k, 0x606060);
  }
  box(std::min(caret, kBoxWidth - 14), 52, 1, 14, 0xFF000000);
  if (!uploadCanvas(dialog_, c)) return;
  const double s = layout_.scale;
  SDL_Rect r{layout_.picture.x + static_cast<int>((layout_.picture.w - kBoxWidth * s) / 2),
             layout_.picture.y + static_cast<int>((layout_.picture.h - kBoxHeight * s) / 2),
             static_cast<int>(kBoxWidth * s), static_cast<int>(kBoxHeight * s)};
  SDL_RenderCopy(renderer_, dialog_, nullptr, &r);
}

}  // namespace zorv::platform
