#include "engine/script/script_text.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "common/sjis.h"
#include "engine/core/engine.h"
#include "engine/core/error_box.h"
#include "engine/script/scenario_keys.h"
#include "engine/script/script_texts.h"

namespace zorv::engine {

void loadScript(Engine& engine) {
  ScriptText& text = engine.script.text;
  engine.script.scenarioMissing = false;
  if (!loadScenario("", text)) errorBox(engine, title::kError, scripttext::kScenarioTooLong);
  const bool none = !text.fromArchive && std::all_of(text.fileEnds.begin(), text.fileEnds.end(),
                                                     [](int32_t end) { return end == kAbsentFile; });
  if (none) {
    // Said plainly: otherwise the first complaint would be a missing label in a file that is not there.
    std::error_code ec;
    const std::string folder = utf8ToSjis(std::filesystem::current_path(ec).string());
    text.clear();
    engine.script.scenarioMissing = true;
    errorBox(engine, title::kError,
             formatMessage(scripttext::kNoScenario.data(), folder.c_str(), kFiveByteArchiveName, kOneByteArchiveName));
  }
}

bool isScenarioFileName(std::string_view name) {
  const std::string lower = asciiLower(name, false);
  if (lower == kFiveByteArchiveName || lower == kOneByteArchiveName) return true;
  const size_t dot = lower.find('.');
  if (dot == 0 || dot > 2 || lower.substr(dot) != ".txt") return false;
  if (dot == 2 && lower[0] == '0') return false;  // "07.txt" is no scenario file's name
  for (size_t i = 0; i < dot; ++i)
    if (lower[i] < '0' || lower[i] > '9') return false;
  return true;
}

namespace {

// Where the text of the file holding `position` starts, and that file's number.
std::pair<int, int32_t> fileOf(const ScriptText& text, int32_t position) {
  if (text.fromArchive) return {0, 0};
  int lastFile = -1;
  int32_t start = 0, lastStart = 0;
  for (int n = 0; n < kScriptFileCount; ++n) {
    int32_t end = text.fileEnds[n];
    if (end == kAbsentFile) continue;
    if (end >= position) return {n, start};
    lastFile = n;
    lastStart = start;
    start = end + 1;
  }
  // Past every file (the end of the text): the last file, where reading ran out.
  return lastFile < 0 ? std::pair<int, int32_t>{0, 0} : std::pair<int, int32_t>{lastFile, lastStart};
}

// Cuts the front of `s` so that at most `max` bytes stay, at a character boundary.
std::string keepEnd(const std::string& s, size_t max) {
  if (s.size() <= max) return s;
  size_t cut = s.size() - max, i = 0;
  while (i < cut) i += (isLeadByte(static_cast<uint8_t>(s[i])) && i + 1 < s.size() && s[i + 1] != '\n') ? 2 : 1;
  return s.substr(i);
}

}  // namespace

int fileNumberAt(const ScriptText& text, int32_t position) { return fileOf(text, position).first; }
std::string placeText(const ScriptText& text, int32_t position) {
  if (text.size() == 0) return {};
  Location where = locate(text, position);
  return formatMessage("%d.txt line:%d\n", where.file, where.line) + where.excerpt;
}

Location locate(const ScriptText& text, int32_t position) {
  position = std::clamp(position, 0, text.size());
  const char* p = text.data();
  Location where;
  auto [file, start] = fileOf(text, position);
  where.file = file;
  where.line = 1 + static_cast<int>(std::count(p + start, p + position, '\n'));

  int32_t from = position;
  int found = 0;
  while (from > 0 && found < 3) {
    if (p[from - 1] == '\n') ++found;
    --from;
  }
  if (found < 3) from = 0;
  std::string excerpt;
  int seen = 0;
  const int total = static_cast<int>(std::count(p + from, p + position, '\n'));
  for (int32_t i = from; i < position; ++i) {
    excerpt.push_back(p[i]);
    if (p[i] == '\n') excerpt.push_back(++seen == total ? '>' : '|');
  }
  where.excerpt = keepEnd(excerpt, kExcerptMax);
  return where;
}

}  // namespace zorv::engine
