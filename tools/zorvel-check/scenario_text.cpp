/*
 * Builds a line table that ties Shift-JIS byte columns to UTF-16 columns. fromEditor converts
 * UTF-8 and fromSjis takes bytes as they are, and both fill the same lines. Each line keeps a Mark
 * for its non-ASCII characters alone, in rising order, and the two column functions search these
 * marks and count one for one in between. A change to how marks are laid down must therefore hold
 * for both builders and both searches.
 */
#include "tools/zorvel-check/scenario_text.h"

#include <algorithm>
#include <cstdint>

#include "common/sjis.h"

namespace zorv::check {

namespace {

// The length of the UTF-8 sequence at the start of `s`: a malformed one counts its valid bytes, at
// least one, as the converter replaces it.
size_t sequenceLength(std::string_view s, uint32_t& codePoint) {
  // Needs at least one byte in s. The bytes E3 81 82 give length 3 and code point 0x3042: 3, then
  // 3 * 64 + 1, then that times 64 plus 2.
  const auto b = static_cast<uint8_t>(s[0]);
  const size_t n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
  codePoint = n == 1 ? b : n == 2 ? b & 0x1Fu : n == 3 ? b & 0x0Fu : b & 0x07u;
  for (size_t i = 1; i < n; ++i) {
    // A cut sequence ends before the byte that does not fit: E3 81 followed by 'a' gives length 2,
    // and 'a' starts the next character.
    if (i >= s.size() || (static_cast<uint8_t>(s[i]) & 0xC0) != 0x80) {
      codePoint = 0xFFFD;
      return i;
    }
    codePoint = (codePoint << 6) | (static_cast<uint8_t>(s[i]) & 0x3Fu);
  }
  // A continuation byte with no lead before it was taken as one byte long, and is no character of
  // its own.
  if (n == 1 && b >= 0x80) codePoint = 0xFFFD;
  return n;
}

}  // namespace

ScenarioText ScenarioText::fromEditor(std::string_view utf8) {
  ScenarioText t;
  t.sjis_.reserve(utf8.size());
  size_t at = 0;
  // The exit is inside the loop, so an empty text has one empty line and "a" with a line end has
  // two lines.
  for (;;) {
    size_t end = at;
    while (end < utf8.size() && utf8[end] != '\n' && utf8[end] != '\r') ++end;
    const std::string_view text = utf8.substr(at, end - at);
    // One conversion a line; the characters are then matched to its bytes one by one (the converter
    // turns each character into one Shift-JIS character or one '?').
    const std::string sjis = utf8ToSjis(text);
    Line line;
    line.start = t.sjis_.size();
    size_t in = 0, out = 0;
    int unit = 0;
    while (in < text.size() && out < sjis.size()) {
      uint32_t cp = 0;
      const size_t n = sequenceLength(text.substr(in), cp);
      const auto lead = static_cast<uint8_t>(sjis[out]);
      // ASCII is one byte and one unit on both sides and needs no mark.
      if (n == 1 && cp < 0x80) {
        ++in, ++out, ++unit;
        continue;
      }
      const int bytes = isLeadByte(lead) && out + 1 < sjis.size() ? 2 : 1;
      // A character above 0xFFFF is a surrogate pair in UTF-16 and takes two columns.
      const int units = cp >= 0x10000 ? 2 : 1;
      line.marks.push_back({static_cast<int>(out), unit, bytes, units});
      // A '?' that the user typed took the ASCII branch above, so one seen here replaced a
      // character that has no Shift-JIS form.
      if (bytes == 1 && lead == '?') t.lost_.push_back({static_cast<int>(t.lines_.size()), unit, units});
      in += n;
      out += static_cast<size_t>(bytes);
      unit += units;
    }
    line.length = out;
    line.units = unit;
    // Just the matched bytes are appended, so the line's length and the text agree.
    t.sjis_.append(sjis, 0, out);
    t.lines_.push_back(std::move(line));
    if (end >= utf8.size()) break;
    // CR LF is one line end; a CR or LF alone is skipped as one byte.
    at = end + (utf8[end] == '\r' && end + 1 < utf8.size() && utf8[end + 1] == '\n' ? 2 : 1);
    t.sjis_.push_back('\n');
  }
  return t;
}

ScenarioText ScenarioText::fromSjis(std::string_view sjis) {
  ScenarioText t;
  t.sjis_ = std::string(sjis);
  size_t at = 0;
  for (;;) {
    size_t end = sjis.find('\n', at);
    if (end == std::string_view::npos) end = sjis.size();
    Line line;
    line.start = at;
    line.length = end - at;
    int unit = 0;
    for (size_t i = at; i < end;) {
      const auto b = static_cast<uint8_t>(sjis[i]);
      if (b < 0x80) {
        ++i, ++unit;
        continue;
      }
      // A lead byte at the end of a line counts as one byte, so a pair never reaches across the
      // line break.
      const int bytes = isLeadByte(b) && i + 1 < end ? 2 : 1;
      // As the editor decodes the file: one character a Shift-JIS character (or a byte it cannot
      // read), none of them outside the basic plane.
      line.marks.push_back({static_cast<int>(i - at), unit, bytes, 1});
      i += static_cast<size_t>(bytes);
      ++unit;
    }
    line.units = unit;
    t.lines_.push_back(std::move(line));
    if (end >= sjis.size()) break;
    at = end + 1;
  }
  return t;
}

std::string_view ScenarioText::sjisLine(int line) const {
  if (line < 0 || line >= lineCount()) return {};
  const Line& l = lines_[static_cast<size_t>(line)];
  return std::string_view(sjis_).substr(l.start, l.length);
}

int ScenarioText::utf16Column(int line, int byteColumn) const {
  if (line < 0 || line >= lineCount()) return 0;
  const Line& l = lines_[static_cast<size_t>(line)];
  if (byteColumn <= 0) return 0;
  if (byteColumn >= static_cast<int>(l.length)) return l.units;
  // Finds the first mark that starts after the column; the one before it is the last that can
  // affect the result. With no such mark the line is ASCII up to here and both columns are equal.
  auto m = std::upper_bound(l.marks.begin(), l.marks.end(), byteColumn,
                            [](int col, const Mark& k) { return col < k.byte; });
  if (m == l.marks.begin()) return byteColumn;
  --m;
  if (byteColumn < m->byte + m->bytes) return m->unit;
  // With one ASCII letter, a two-byte character and two more letters, the mark is byte 1, unit 1,
  // 2 bytes, 1 unit. Byte 4 gives 1 + 1 + (4 - 1 - 2) = 3, and byte 2, inside the character, gives
  // 1.
  return m->unit + m->units + (byteColumn - m->byte - m->bytes);
}

// The mirror of utf16Column, searching the same marks by unit. In the line of that example, unit 3
// gives 1 + 2 + (3 - 1 - 1) = byte 4.
int ScenarioText::byteColumn(int line, int utf16Column) const {
  if (line < 0 || line >= lineCount()) return 0;
  const Line& l = lines_[static_cast<size_t>(line)];
  if (utf16Column <= 0) return 0;
  if (utf16Column >= l.units) return static_cast<int>(l.length);
  auto m = std::upper_bound(l.marks.begin(), l.marks.end(), utf16Column,
                            [](int col, const Mark& k) { return col < k.unit; });
  if (m == l.marks.begin()) return utf16Column;
  --m;
  // The second half of a surrogate pair falls back to the character's first byte.
  if (utf16Column < m->unit + m->units) return m->byte;
  return m->byte + m->bytes + (utf16Column - m->unit - m->units);
}

}  // namespace zorv::check
