/*
 * Finds every label in one pass over the text and later turns names into positions.
 * scanLabelTable() fills a table and hands back the first fault, scanLabels() turns that fault
 * into the error box for the engine's own text, and jumpToLabel() relies on the table being filled
 * before the first jump.
 */
#include "engine/script/label_table.h"

#include <cstring>

#include "common/sjis.h"
#include "engine/core/engine.h"
#include "engine/core/error_box.h"
#include "engine/script/reader.h"
#include "engine/script/script_texts.h"

namespace zorv::engine {

std::optional<LabelFault> scanLabelTable(const ScriptText& text, LabelTable& labels) {
  labels.clear();
  const char* p = text.data();
  const int32_t end = text.end;
  int32_t pos = 0;
  while (pos < end) {
    char c = p[pos];
    if (c == ' ' || c == '\t' || c == '\n') {
      ++pos;
      continue;
    }
    if (c != '*') {
      const void* lf = std::memchr(p + pos, '\n', static_cast<size_t>(end - pos));
      pos = lf ? static_cast<int32_t>(static_cast<const char*>(lf) - p) : end;
      continue;
    }
    OperandText name;
    bool tooLong = false;
    pos = scanToken(p, pos + 1, name, &tooLong);
    if (tooLong) return LabelFault{title::kCommand, formatMessage(scripttext::kTokenTooLong.data(), name.c_str()), pos};
    if (labels.find(name.view()))
      return LabelFault{title::kError, formatMessage(scripttext::kDuplicateLabel.data(), name.c_str()), pos};
    if (labels.full()) return LabelFault{title::kError, std::string(scripttext::kTooManyLabels), pos};
    while (p[pos] == ' ' || p[pos] == '\t') ++pos;
    // A label stands for the first thing after it: "*top", LF, "mov" and "*top mov" at the start
    // of a text both store 5.
    if (p[pos] == '\n') ++pos;
    labels.add(name.view(), pos);
  }
  return std::nullopt;
}

void scanLabels(Engine& engine) {
  ScriptState& s = engine.script;
  if (std::optional<LabelFault> fault = scanLabelTable(s.text, s.labels)) {
    // Set before the box opens, because the box points at the ScriptPosition.
    s.position = fault->position;
    errorBox(engine, fault->title, fault->message);
  }
  s.position = s.text.end;
}

void jumpToLabel(Engine& engine, std::string_view name) {
  // Names read by the readers are lower-case already; only A to Z change.
  bool upper = false;
  for (char c : name) upper |= (c >= 'A' && c <= 'Z');
  // The lower-case copy may die with this statement, since the pointer found leads into the
  // table's own entries.
  const int32_t* label = upper ? engine.script.labels.find(asciiLower(name, false)) : engine.script.labels.find(name);
  if (!label) errorBox(engine, title::kLabel, formatMessage(scripttext::kNoSuchLabel.data(), std::string(name).c_str()));
  engine.script.position = *label;
}

}  // namespace zorv::engine
