// Where a position of the scenario text lies (file number and line), as the error box names it, for
// every position at the cost of one binary search: the checker names thousands of places in a text
// of up to 5 MB, where counting line ends from the start each time would not do.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/script/script_text.h"

namespace zorv::check {

class LineMap {
 public:
  explicit LineMap(const engine::ScriptText& text) : text_(text) {
    const char* p = text.data();
    lineEnds_.reserve(static_cast<size_t>(text.end / 32 + 1));
    for (int32_t i = 0; i < text.end; ++i) {
      if (p[i] == '\n') lineEnds_.push_back(i);
    }
  }

  struct Place {
    int file = 0;
    int line = 1;
  };

  // The same place engine::locate() names for `position`.
  Place at(int32_t position) const {
    Place place;
    int32_t fileStart = 0;
    if (!text_.fromArchive) {
      // Past every file (the end of the text) counts as the last file, where reading ran out.
      int32_t start = 0;
      for (int n = 0; n < engine::kScriptFileCount; ++n) {
        const int32_t end = text_.fileEnds[static_cast<size_t>(n)];
        if (end == engine::kAbsentFile) continue;
        place.file = n;
        fileStart = start;
        if (end >= position) break;
        start = end + 1;
      }
    }
    place.line = 1 + linesBefore(position) - linesBefore(fileStart);
    return place;
  }

  // The first byte of the line that holds `position`.
  int32_t lineStart(int32_t position) const {
    const int before = linesBefore(position);
    return before == 0 ? 0 : lineEnds_[static_cast<size_t>(before - 1)] + 1;
  }

  // The first byte of each file's text and the byte behind its end (the LF the loader added).
  struct Span {
    int file;
    int32_t begin, end;
  };
  std::vector<Span> files() const {
    std::vector<Span> out;
    if (text_.fromArchive) return {{0, 0, text_.end}};
    int32_t start = 0;
    for (int n = 0; n < engine::kScriptFileCount; ++n) {
      const int32_t end = text_.fileEnds[static_cast<size_t>(n)];
      if (end == engine::kAbsentFile) continue;
      out.push_back({n, start, end});
      start = end + 1;
    }
    return out;
  }

 private:
  int linesBefore(int32_t position) const {
    return static_cast<int>(std::lower_bound(lineEnds_.begin(), lineEnds_.end(), position) - lineEnds_.begin());
  }

  const engine::ScriptText& text_;
  std::vector<int32_t> lineEnds_;
};

}  // namespace zorv::check
