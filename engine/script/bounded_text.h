// Fixed buffers for text the readers produce: an operand (at most 255 bytes, the size of the buffers
// every handler keeps) and an expanded display line (at most 527 bytes). Text that does not fit is
// cut at a character boundary, so that no half of a Shift-JIS character is left at the end; once cut,
// nothing more is appended.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "common/sjis.h"

namespace zorv::engine {

template <size_t Max>
class BoundedText {
 public:
  static constexpr size_t kMax = Max;

  BoundedText() { bytes_[0] = '\0'; }
  explicit BoundedText(std::string_view s) { assign(s); }

  std::string_view view() const { return {bytes_, size_}; }
  const char* c_str() const { return bytes_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // Something did not fit and was left out.
  bool cut() const { return cut_; }
  char operator[](size_t i) const { return bytes_[i]; }

  void clear() {
    size_ = 0;
    cut_ = false;
    bytes_[0] = '\0';
  }
  void assign(std::string_view s) {
    clear();
    append(s);
  }
  void append(std::string_view s) {
    if (cut_) return;
    size_t n = fittingPrefix(s, Max - size_);
    cut_ = n < s.size();
    std::memcpy(bytes_ + size_, s.data(), n);
    size_ += n;
    bytes_[size_] = '\0';
  }
  // For readers that fill the buffer themselves: the bytes (room for kMax), then the size they wrote.
  char* data() { return bytes_; }
  void resize(size_t n) {
    size_ = static_cast<uint16_t>(n);
    cut_ = false;
    bytes_[size_] = '\0';
  }
  // Appends one byte; the caller checks that size() < kMax first.
  void push(char c) {
    bytes_[size_++] = c;
    bytes_[size_] = '\0';
  }

 private:
  char bytes_[Max + 1];
  uint16_t size_ = 0;
  bool cut_ = false;
};

using OperandText = BoundedText<255>;
using DisplayLine = BoundedText<527>;

}  // namespace zorv::engine
