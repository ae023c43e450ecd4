// Any bytes as a message box's Shift-JIS title and text (a game's text reaches the box unchecked): the
// box is laid out inside the area at any scale, draws, and its scrolling keys stay inside the text.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "common/sjis.h"
#include "platform/sdl/message_box.h"

using namespace zorv::platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::unique_ptr<TextRenderer> text = TextRenderer::create();
  if (size < 3) return 0;
  const int k = 1 + data[0] % 3;
  const int outW = 320 + data[1] * 8, outH = 240 + data[2] * 4;
  std::string bytes(reinterpret_cast<const char*>(data + 3), size - 3);
  const size_t cut = bytes.find('\0');
  std::string title = cut == std::string::npos ? "" : bytes.substr(0, cut);
  std::string body = cut == std::string::npos ? bytes : bytes.substr(cut + 1);
  MessageBoxView view(text.get(), zorv::sjisToUtf8(title), zorv::sjisToUtf8(body),
                      (data[0] & 8) ? Buttons::YesNo : Buttons::Ok);
  view.layout(k, outW * k, outH * k);
  if (view.width() > outW * k || view.height() > outH * k) __builtin_trap();
  for (int32_t vk : {0x23, 0x22, 0x28, 0x24, 0x21, 0x26}) {
    view.key(vk);
    const int n = static_cast<int>(view.lines().size());
    if (view.firstLine() < 0 || view.firstLine() + view.visibleLines() > n) __builtin_trap();
  }
  Canvas c;
  view.draw(c);
  return 0;
}
