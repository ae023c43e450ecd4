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

// The length of the longest prefix of s with at most max bytes that ends at a character boundary.
inline size_t fittingPrefix(std::string_view s, size_t max) {
  if (s.size() <= max) return s.size();
  size_t n = 0;
  while (n < max) {
    size_t step = isLeadByte(static_cast<uint8_t>(s[n])) ? 2 : 1;
    if (n + step > max) break;
    n += step;
  }
  return n;
}

// The length of s without a lead byte left alone at its end (s cut in the middle of a character).
inline size_t wholeCharacters(std::string_view s) {
  size_t n = 0;
  while (n < s.size()) {
    size_t step = isLeadByte(static_cast<uint8_t>(s[n])) ? 2 : 1;
    if (n + step > s.size()) break;
    n += step;
  }
  return n;
}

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
