// The text of the window's one-line input box: Shift-JIS, edited a whole character at a time, never
// longer than its limit. Typed text arrives as UTF-8 and is converted on the way in.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zorv::platform {

class LineEdit {
 public:
  LineEdit(std::string initialSjis, size_t maxBytes, bool digitsOnly);

  // Appends what fits: characters past the limit, and in digit mode anything but digits and a leading
  // minus sign, are dropped.
  void type(std::string_view utf8);
  // Removes the last character (both bytes of a two-byte one).
  void backspace();
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  size_t maxBytes_;
  bool digitsOnly_;
};

}  // namespace zorv::platform
