/*
 * Reads scenario bytes at two levels. The encoding pass takes a whole file and tries it as UTF-8
 * first, going on to a byte-by-byte Shift-JIS scan only if that finds nothing to report. The
 * display pass takes one line and steps through it as the drawer would, in control marks and
 * two-byte cells. Both append to the caller's `out`. Only the open-link flag lives on between
 * display lines, so they must be passed in text order.
 */
#include "tools/zorvel-check/text_lint.h"

#include <charconv>
#include <cstdio>

#include "common/sjis.h"

namespace zorv::check {

namespace {

// The length of the UTF-8 sequence at `i` (1 to 4), or 0 when the bytes there are no valid one.
size_t utf8Length(std::string_view s, size_t i) {
  // Past the end this reads 0, which is no continuation byte, so a sequence cut off by the end of
  // the text counts as invalid.
  const auto b = [&](size_t k) { return k < s.size() ? static_cast<uint8_t>(s[k]) : uint8_t{0}; };
  const uint8_t c = b(i);
  const auto cont = [&](size_t k) { return (b(k) & 0xC0) == 0x80; };
  if (c < 0x80) return 1;
  // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII.
  if (c >= 0xC2 && c <= 0xDF) return cont(i + 1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    const uint8_t d = b(i + 1);
    // After 0xE0 a second byte below 0xA0 would be an overlong form; after 0xED one above 0x9F
    // would be a surrogate.
    if ((c == 0xE0 && d < 0xA0) || (c == 0xED && d > 0x9F)) return 0;
    return cont(i + 1) && cont(i + 2) ? 3 : 0;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    const uint8_t d = b(i + 1);
    // The same kind of limit for four bytes: below 0x90 is overlong after 0xF0, above 0x8F is past
    // U+10FFFF after 0xF4.
    if ((c == 0xF0 && d < 0x90) || (c == 0xF4 && d > 0x8F)) return 0;
    return cont(i + 1) && cont(i + 2) && cont(i + 3) ? 4 : 0;
  }
  return 0;
}

bool isTrailByte(uint8_t b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

std::string hexByte(uint8_t b) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", b);
  return text;
}

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

bool lintEncoding(std::string_view file, int32_t base, std::vector<TextProblem>& out) {
  bool utf8 = true, nonAscii = false;
  size_t firstNonAscii = 0;
  for (size_t i = 0; i < file.size() && utf8;) {
    const size_t n = utf8Length(file, i);
    if (n == 0) utf8 = false;
    if (n > 1 && !nonAscii) {
      nonAscii = true;
      firstNonAscii = i;
    }
    i += n ? n : 1;
  }
  // Pure ASCII reads the same in both encodings, so it is not reported here and passes the scan
  // below without a finding.
  if (utf8 && nonAscii) {
    out.push_back({base + static_cast<int32_t>(firstNonAscii), Severity::Error,
                   "this file is UTF-8 text, but the engine reads Shift-JIS: convert it (iconv -f UTF-8 -t CP932)"});
    return true;
  }
  bool lineReported = false;
  for (size_t i = 0; i < file.size();) {
    const auto c = static_cast<uint8_t>(file[i]);
    if (c == '\n') {
      lineReported = false;
      ++i;
      continue;
    }
    if (isLeadByte(c)) {
      // A lead byte that ends the file gets 0 as its partner, which is no trail byte, so it is
      // reported below.
      const uint8_t d = i + 1 < file.size() ? static_cast<uint8_t>(file[i + 1]) : 0;
      if (isTrailByte(d)) {
        i += 2;
        continue;
      }
    } else if (c < 0x80 || (c >= 0xA1 && c <= 0xDF)) {
      ++i;
      continue;
    }
    if (!lineReported) {
      out.push_back({base + static_cast<int32_t>(i), Severity::Warning,
                     "byte " + hexByte(c) + " is not Shift-JIS text; the window shows something else"});
      lineReported = true;
    }
    // Steps over the bad byte alone, not its partner: after a lead byte cut off by a line feed,
    // the line feed is still seen and allows a warning on the next line.
    ++i;
  }
  return false;
}

void lintDisplayLine(std::string_view line, int32_t position, bool& linkOpen, std::vector<TextProblem>& out,
                     std::vector<LineLink>* links) {
  const auto at = [&](size_t k) { return k < line.size() ? static_cast<uint8_t>(line[k]) : uint8_t{0}; };
  const auto digits = [&](size_t& k) {
    while (at(k) >= '0' && at(k) <= '9') ++k;
  };
  bool pairedReported = false;
  // The link opened on this line: its number (-1: none) and where its text begins.
  int openNumber = -1;
  size_t openText = 0;
  for (size_t i = 0; i < line.size();) {
    const uint8_t c = at(i);
    switch (c) {
      case '\t':
      case ' ':
      case '@':
      case '\\':
      case '_':
        ++i;
        continue;
      // The digits of `!d500` or `!w500` are skipped with the mark, or they would be taken for
      // half-width characters. `!s` takes either digits or a single `d`.
      case '!':
        if (at(i + 1) == 'd' || at(i + 1) == 'w') {
          i += 2;
          digits(i);
        } else if (at(i + 1) == 's') {
          i += 2;
          if (at(i) == 'd') {
            ++i;
          } else {
            digits(i);
          }
        } else {
          ++i;
        }
        continue;
      case '#': {
        // Needs the '#' and six digits inside the line: "#ff0000" at 0 just fits with 7 bytes,
        // "#12345" fails before a digit is read.
        bool colour = i + 7 <= line.size();
        for (size_t k = 1; colour && k <= 6; ++k) colour = isHex(line[i + k]);
        if (!colour) {
          out.push_back({position, Severity::Error, "a '#' in a display line must be followed by a colour (#rrggbb)"});
          return;
        }
        i += 7;
        continue;
      }
      case '/':
        // A '/' before the line's end is the layout's finding, in the engine's own words and with the
        // place it stops on.
        return;
      case '<': {
        const size_t from = ++i;
        digits(i);
        // Stays 0 when no digits follow or the number does not fit an int, as from_chars then
        // leaves the value alone.
        openNumber = 0;
        std::from_chars(line.data() + from, line.data() + i, openNumber);
        openText = i;
        linkOpen = true;
        continue;
      }
      case '>':
        // For "<12ab>" the number is 12, the text begins at 3 and '>' stands at 5, which gives
        // "ab". A link opened on an earlier line has no number here, so its end is accepted but
        // not recorded.
        if (links && openNumber >= 0) links->push_back({openNumber, std::string(line.substr(openText, i - openText))});
        openNumber = -1;
        ++i;
        if (!linkOpen) out.push_back({position, Severity::Warning, "'>' closes no link: no '<' opened one"});
        linkOpen = false;
        continue;
      default:
        break;
    }
    // Any other byte begins a cell of two bytes, whatever they are.
    if (!isLeadByte(c) && !pairedReported) {
      const uint8_t next = at(i + 1);
      if (next == 0) {
        out.push_back({position, Severity::Warning,
                       "the half-width character '" + sjisToUtf8(std::string(1, static_cast<char>(c))) +
                           "' at the end of this line is dropped: half-width characters are drawn two to a cell"});
        pairedReported = true;
      } else if (isLeadByte(next)) {
        out.push_back({position, Severity::Warning,
                       "a half-width character is paired with the first byte of a full-width one, which garbles "
                       "both: half-width characters are drawn two to a cell"});
        pairedReported = true;
      }
    }
    // The second byte never reaches the switch, so a trail byte such as 0x5C is not taken for a
    // '\\' mark.
    i += 2;
  }
}

}  // namespace zorv::check
