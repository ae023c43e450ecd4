// Shift-JIS (CP932) text helpers. Both programs keep text as Shift-JIS bytes from end to end; the only
// conversions happen where text leaves the program (window titles, message boxes, transcripts, file
// names handed to the system), and they go through these functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zorv {

// A byte that starts a two-byte character. Every loop that steps over characters uses this test.
constexpr bool isLeadByte(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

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

// The length of the longest prefix of s with at most max bytes that ends at a character boundary.
inline size_t fittingPrefix(std::string_view s, size_t max) {
  return s.size() <= max ? s.size() : wholeCharacters(s.substr(0, max));
}

// Lower-cases ASCII A-Z only; Shift-JIS trail bytes in that range are left alone when `sjisAware`.
std::string asciiLower(std::string_view s, bool sjisAware = true);

// CP932 -> UTF-8. Bytes that do not form a CP932 character (a lone trail byte, a lead byte at the end,
// an unassigned code) become U+FFFD; the conversion never fails and never reads past the input.
std::string sjisToUtf8(std::string_view sjis);

// UTF-8 -> CP932. Characters CP932 cannot hold, and malformed UTF-8, become '?'.
std::string utf8ToSjis(std::string_view utf8);

// The full-width digit "０".."９" (2 bytes) for 0..9.
std::string_view fullWidthDigit(int digit);

// Decimal text of a value in full-width digits, "－" first when negative ("０" for 0).
std::string fullWidthNumber(int32_t value);

// The value of a full-width digit at s (2 bytes), or -1.
int fullWidthDigitValue(std::string_view s);

}  // namespace zorv
