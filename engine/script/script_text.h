// Loading the scenario into its ScriptText (script_state.h), and where a position lies in it. Every
// reader works on this text at the single ScriptPosition (ScriptState::position); the text is never
// converted (Shift-JIS).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/script/script_state.h"

namespace zorv::engine {

struct Engine;

// Fills `text` from the scenario in `folder` ("" for the current one): the numbered text files when
// "0.txt" exists, else "zorv_sec.dat", else "zorvmain.dat", else the numbered files again (so files
// 1 to 99 still load when only 0.txt is missing). False when the scenario does not fit the buffer.
bool loadScenario(const std::string& folder, ScriptText& text);

// One numbered file's text as the loader reads it: each CR LF pair becomes LF and a 0x1A byte ends
// the text. Reading stops once more than `limit` bytes resulted (`out` then grew by limit + 1
// bytes or more, so the caller can tell). False when the file cannot be opened.
bool readTextModeFile(const std::string& path, size_t limit, std::string& out);

// Joins the numbered files as the loader does: `read(n, room, out)` appends file n's text to `out`
// (reading at most `room` bytes more, as readTextModeFile does) or says there is no such file; an LF
// follows each file and its end is noted. False when the files do not fit the buffer.
bool joinScenarioFiles(ScriptText& text, const std::function<bool(int n, size_t room, std::string& out)>& read);

// True for the names of the files a scenario is read from ("0.txt" to "99.txt" and the two archives,
// in any ASCII case).
bool isScenarioFileName(std::string_view name);

// Loads the current folder's scenario into the engine; an over-long one ends the program.
void loadScript(Engine& engine);

// Where a position lies, for the error box: the file number, the line in that file (from 1), and
// the excerpt: the text from the third line end before the position up to the position, each line end
// in it followed by `|`, the last one by `>` (which so opens the current line). An archive scenario
// reports file 0 and the line counted from the start of the text. The excerpt keeps at most
// kExcerptMax bytes (its end, cut at a character boundary).
struct Location {
  int file = 0;
  int line = 1;
  std::string excerpt;
};
inline constexpr size_t kExcerptMax = 1999;
// The number of the file holding `position` (0 for an archive's text).
int fileNumberAt(const ScriptText& text, int32_t position);
Location locate(const ScriptText& text, int32_t position);

// What the error box says of a position: "N.txt line:L", a line end and the excerpt; empty for an
// empty text, which has no place to name.
std::string placeText(const ScriptText& text, int32_t position);

}  // namespace zorv::engine
