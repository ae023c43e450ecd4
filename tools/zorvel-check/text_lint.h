// Problems of the scenario's bytes that the engine passes over in silence: text in another encoding,
// and display lines whose half-width characters the message drawer pairs up or drops.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/zorvel-check/checker.h"

namespace zorv::check {

struct TextProblem {
  int32_t position;  // in the scenario text
  Severity severity;
  std::string message;  // UTF-8
};

// One file's text starting at `base`: a file that is valid UTF-8 with non-ASCII text gives one error
// (the engine reads Shift-JIS) and true, as everything else found in it is only that; otherwise each
// line with a byte that is no Shift-JIS gives a warning.
bool lintEncoding(std::string_view file, int32_t base, std::vector<TextProblem>& out);

// One expanded display line (as the statement loop hands it to the drawer) that starts at `position`:
// a `/` that is not the line's last byte and a `#` without a colour (which the drawer refuses), a
// half-width character paired with the first byte of a full-width one or left alone at the line end
// (garbled or dropped), and a `>` with no link open. `linkOpen` carries the drawer's open link from
// one display line to the next, as the drawer keeps it.
// The links opened and closed on the line go into `links` (their number and text, Shift-JIS).
struct LineLink {
  int number;
  std::string text;
};
void lintDisplayLine(std::string_view line, int32_t position, bool& linkOpen, std::vector<TextProblem>& out,
                     std::vector<LineLink>* links = nullptr);

}  // namespace zorv::check
