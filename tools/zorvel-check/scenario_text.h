// A scenario file as an editor sees it and as the checker reads it. Editors speak UTF-8 text and
// count columns in UTF-16 units; the checker reads Shift-JIS and counts bytes. One text holds both
// and converts a place on a line either way.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zorv::check {

class ScenarioText {
 public:
  // The editor's text (UTF-8). Lines end at LF, CR LF or a lone CR, as the editor counts them; the
  // Shift-JIS text has an LF after each line but the last.
  static ScenarioText fromEditor(std::string_view utf8);
  // A file's text as the loader leaves it (Shift-JIS, LF line ends).
  static ScenarioText fromSjis(std::string_view sjis);

  const std::string& sjis() const { return sjis_; }
  int lineCount() const { return static_cast<int>(lines_.size()); }
  // The line's Shift-JIS bytes (empty past the last line).
  std::string_view sjisLine(int line) const;
  // The UTF-16 column of a byte column of `line`; a byte inside a character counts as the character's
  // start, a column past the line's end as its end.
  int utf16Column(int line, int byteColumn) const;
  // The byte column of a UTF-16 column (inside a character: its start).
  int byteColumn(int line, int utf16Column) const;

  // Characters of the editor's text that Shift-JIS cannot hold (written as '?'): a save in the
  // scenario's encoding would lose them.
  struct Lost {
    int line, column, length;  // UTF-16
  };
  const std::vector<Lost>& lost() const { return lost_; }

 private:
  // A character whose bytes and UTF-16 units may differ in number; between two of them every byte is
  // one ASCII character and one unit.
  struct Mark {
    int byte, unit, bytes, units;
  };
  struct Line {
    size_t start = 0, length = 0;  // in sjis_
    std::vector<Mark> marks;
    int units = 0;
  };
  std::string sjis_;
  std::vector<Line> lines_;
  std::vector<Lost> lost_;
};

}  // namespace zorv::check
