#include "engine/system/scenario_reload.h"

#include <string>

#include "common/sjis.h"
#include "engine/core/engine.h"
#include "engine/core/error_box.h"
#include "engine/script/label_table.h"
#include "engine/script/scenario_anchor.h"
#include "engine/script/scenario_keys.h"
#include "engine/script/script_text.h"
#include "engine/script/script_texts.h"
#include "engine/system/page_starts.h"
#include "engine/system/save_slots.h"
#include "engine/system/save_texts.h"
#include "platform/game_files.h"

namespace zorv::engine {

namespace {

// The text of file `n` in a scenario of numbered files.
std::string_view fileText(const ScriptText& t, int n) {
  int32_t start = 0;
  for (int i = 0; i < n; ++i)
    if (t.fileEnds[i] != kAbsentFile) start = t.fileEnds[i] + 1;
  return std::string_view(t.data() + start, static_cast<size_t>(t.fileEnds[n] - start));
}

// The first file whose text differs, for the transcript when the reader asked with the key; "-"
// when none does (or the scenario is an archive, which has one file only).
std::string firstChange(const ScriptText& before, const ScriptText& after) {
  if (before.fromArchive || after.fromArchive) {
    if (before.bytes == after.bytes) return "-";
    return platform::findGameFile(kFiveByteArchiveName) ? kFiveByteArchiveName : kOneByteArchiveName;
  }
  for (int n = 0; n < kScriptFileCount; ++n) {
    const bool was = before.fileEnds[n] != kAbsentFile, is = after.fileEnds[n] != kAbsentFile;
    if (was != is || (was && fileText(before, n) != fileText(after, n))) return std::to_string(n) + ".txt";
  }
  return "-";
}

void refuse(Engine& e, const std::string& file, std::string_view title, const std::string& message,
            const std::string& place = {}) {
  e.platform.transcript().note("reload", {file, "refused"});
  e.hooks.showError.call(e, title, place.empty() ? message : message + "\n\n" + place);
}

}  // namespace

void reloadScenario(Engine& e) {
  ReaderState& r = e.reader;
  r.reloadAsked = false;
  std::string file = r.reloadFile;
  r.reloadFile.clear();
  ScriptState& s = e.script;
  // Only the game block has pages to go back to; the define block runs once, before any.
  if (s.block != Block::Game) return;

  ScriptText text;
  const std::string shown = file.empty() ? std::string("-") : file;
  if (!loadScenario("", text)) return refuse(e, shown, title::kError, std::string(scripttext::kScenarioTooLong));
  // A file that was part of the scenario and is gone or unreadable now (an editor may remove it for a
  // moment while saving) would drop its labels from under the running game.
  for (int n = 0; n < kScriptFileCount && !s.text.fromArchive; ++n)
    if (s.text.fileEnds[n] != kAbsentFile && (text.fromArchive || text.fileEnds[n] == kAbsentFile))
      return refuse(e, shown, title::kError,
                    formatMessage(savetext::kReloadUnreadable.data(), (std::to_string(n) + ".txt").c_str()));
  LabelTable labels(kMaxLabels);
  if (std::optional<LabelFault> fault = scanLabelTable(text, labels))
    return refuse(e, shown, fault->title, fault->message, placeText(text, fault->position));

  SavedGame page = e.system.saves.page;
  ScriptSnapshot script = s.snapshot;
  const std::vector<ScenarioAnchor> anchors = snapshotAnchors(s.text, s.labels, script);
  if (std::optional<LostPlace> lost = placeSnapshot(text, labels, anchors, script, false))
    return refuse(e, shown, title::kLabel, formatMessage(savetext::kReloadLabelGone.data(), lost->anchor.label.c_str()));

  if (file.empty()) file = firstChange(s.text, text);
  s.text = std::move(text);
  s.labels = std::move(labels);
  s.statementsRun.clear();  // the lines that ran were lines of the old text
  e.platform.transcript().note("reload", {file});
  applySavedState(e, std::move(page), std::move(script));
  forgetPageStarts(e);  // kept as offsets into the old text
  s.loadPerformed = true;
}

}  // namespace zorv::engine
