/*
 * Keeps the input line as whole Shift-JIS characters: type() filters and appends, backspace()
 * removes the last one.
 */
#include "platform/sdl/line_edit.h"

#include "common/sjis.h"

namespace zorv::platform {

LineEdit::LineEdit(std::string initialSjis, size_t maxBytes, bool digitsOnly)
    : maxBytes_(maxBytes), digitsOnly_(digitsOnly) {
  // The initial text passes the same filter and byte limit as typed text.
  type(sjisToUtf8(initialSjis));
}

void LineEdit::type(std::string_view utf8) {
  std::string sjis = utf8ToSjis(utf8);
  for (size_t i = 0; i < sjis.size();) {
    size_t n = (isLeadByte(static_cast<uint8_t>(sjis[i])) && i + 1 < sjis.size()) ? 2 : 1;
    std::string_view ch(sjis.data() + i, n);
    i += n;
    if (static_cast<unsigned char>(ch[0]) < 0x20) continue;  // control characters are keys, not text
    if (digitsOnly_ && !(n == 1 && ((ch[0] >= '0' && ch[0] <= '9') || (ch[0] == '-' && text_.empty())))) continue;
    // Stops at the first character that does not fit, even if a shorter one follows.
    if (text_.size() + n > maxBytes_) break;
    text_ += ch;
  }
}

void LineEdit::backspace() {
  // Scans from the start because a trail byte can look like a lead byte.
  size_t last = 0;
  for (size_t i = 0; i < text_.size();) {
    last = i;
    i += (isLeadByte(static_cast<uint8_t>(text_[i])) && i + 1 < text_.size()) ? 2 : 1;
  }
  if (!text_.empty()) text_.erase(last);
}

}  // namespace zorv::platform
