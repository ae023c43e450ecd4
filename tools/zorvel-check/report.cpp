/*
 * Runs a check from folder to finished report. checkLoaded sets up a headless engine, enters the
 * game folder, has a loader fill the script text and runs a Checker on it. While checking,
 * problems gather in pending_ under their byte position in the joined text; finish later turns
 * these positions into files, lines and columns and sorts the findings. checkGame and checkTexts
 * differ just in the loader they pass.
 */
#include <algorithm>
#include <filesystem>
#include <functional>

#include "common/sjis.h"
#include "engine/core/error_box.h"
#include "engine/host/command_table.h"
#include "engine/script/scenario_keys.h"
#include "engine/script/script_texts.h"
#include "engine/script/statement_loop.h"
#include "platform/headless/headless_platform.h"
#include "tools/zorvel-check/walk.h"

namespace zorv::check {

using namespace zorv::engine;

int Report::errors() const {
  return static_cast<int>(std::count_if(findings.begin(), findings.end(),
                                        [](const Finding& f) { return f.severity == Severity::Error; }));
}
// Whatever is not an error counts as a warning, so the two numbers add up to the findings.
int Report::warnings() const { return static_cast<int>(findings.size()) - errors(); }

bool Checker::inUtf8File(int32_t position) const {
  // Both ends belong to the file, so a finding right at its end is covered too.
  return std::any_of(utf8Files_.begin(), utf8Files_.end(),
                     [&](const LineMap::Span& f) { return position >= f.begin && position <= f.end; });
}

// The way into pending_ for most findings. It drops those inside a file known to be UTF-8, whose
// bytes make no sense when read as Shift-JIS.
void Checker::add(int32_t position, Severity severity, std::string message) {
  if (relayout_) return;  // a second layout of a part of the text reports only its overflows
  if (inUtf8File(position)) return;
  pending_.push_back({position, severity, std::move(message)});
}

void Checker::rootMissing(const char* label, int32_t position) {
  // The engine's own message is formatted in Shift-JIS with the label put in, and converted as a
  // whole afterwards.
  add(position, Severity::Error, sjisToUtf8(formatMessage(scripttext::kNoSuchLabel.data(), label)));
}

void Checker::namedFile(const OperandSeen& o) {
  if (std::optional<TextProblem> p = files_.check(o)) add(p->position, p->severity, std::move(p->message));
}

// Sorts the files into those in UTF-8, for which lintEncoding answers true, and the rest. Problems
// of the rest are held back until the loop ends and then go through add.
void Checker::lintFiles() {
  const ScriptText& t = e_.script.text;
  std::vector<TextProblem> problems;
  for (const LineMap::Span& f : map_->files()) {
    std::vector<TextProblem> found;
    if (!lintEncoding(std::string_view(t.data() + f.begin, static_cast<size_t>(f.end - f.begin)), f.begin, found)) {
      problems.insert(problems.end(), found.begin(), found.end());
      continue;
    }
    // A UTF-8 file is one finding: what its bytes look like to the engine line by line (half-width
    // pairs, overflows) goes once it is converted.
    std::erase_if(pending_, [&](const TextProblem& p) { return p.position >= f.begin && p.position <= f.end; });
    // Put in directly, after the file's earlier findings were erased, so that the finding about
    // the encoding itself is the one that remains.
    pending_.insert(pending_.end(), found.begin(), found.end());
    // From here on add ignores this file, so later steps cannot bring back line by line findings.
    utf8Files_.push_back(f);
  }
  for (TextProblem& p : problems) add(p.position, p.severity, std::move(p.message));
}

// Solves the flow graph gathered in flow_ and reports labels without a way from the start, and a
// flow that can run past the last statement. It also copies the graph's figures into the report.
void Checker::reportFlow() {
  const Flow::Result r = flow_->solve(e_.script.text);
  for (const Flow::Unreached& u : r.unreached) {
    add(u.position, Severity::Warning, "the label *" + sjisToUtf8(u.name) + " is never reached from *start");
  }
  if (r.runsOffTheEnd) add(e_.script.text.end, Severity::Error, sjisToUtf8(scripttext::kEndOfText));
  report_.flowEdges = flow_->edges();
  report_.labels = static_cast<int>(e_.script.labels.size());
  report_.unknownLabels = r.unknown;
}

Place Checker::placeOf(int32_t position) const {
  const LineMap::Place at = map_->at(position);
  // Text from an archive has no numbered files on disk, so the archive's name stands in for
  // "0.txt" and the like. The column is counted in bytes from the line's start.
  return {e_.script.text.fromArchive ? archiveName_ : std::to_string(at.file) + ".txt", at.file, at.line,
          static_cast<int>(position - map_->lineStart(position))};
}

// How far a finding at `position` reaches on its line: a label (`*` and its name), a quoted string, a
// word, or else the rest of the line without its trailing blanks.
int Checker::extentAt(int32_t position) const {
  const ScriptText& t = e_.script.text;
  const char* p = t.data();
  auto wordByte = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; };
  int32_t end = position;
  // Nothing can be marked at the text's end or on a line break. Elsewhere "*start," gives 6, the
  // star and five letters, and a quoted "ab" gives 4 with both quotes.
  if (end >= t.end || p[end] == '\n') return 0;
  if (p[end] == '*' || wordByte(p[end])) {
    ++end;
    while (end < t.end && wordByte(p[end])) ++end;
  } else if (p[end] == '"') {
    ++end;
    while (end < t.end && p[end] != '"' && p[end] != '\n') ++end;
    // A closing quote belongs to the extent; an unclosed string stops before the line break.
    if (end < t.end && p[end] == '"') ++end;
  } else {
    while (end < t.end && p[end] != '\n') ++end;
    while (end > position && (p[end - 1] == ' ' || p[end - 1] == '\t' || p[end - 1] == '\r')) --end;
  }
  return static_cast<int>(end - position);
}

// Turns the byte positions gathered so far into places for the report. It appends to the report's
// lists, so a second call would double them.
void Checker::finish() {
  for (int32_t start : statementStarts_) {
    Place p = placeOf(start);
    if (report_.statementLines.empty() || report_.statementLines.back().fileNumber != p.fileNumber ||
        report_.statementLines.back().line != p.line) {
      report_.statementLines.push_back(std::move(p));
    }
  }
  for (const auto& [name, start] : labelStarts_) report_.labelLines.emplace_back(name, placeOf(start));
  for (const StaticStep::Choice& c : choiceStarts_) {
    report_.choiceItems.push_back({sjisToUtf8(c.text), asciiLower(c.label, false), placeOf(c.at)});
  }
  for (const auto& [label, start] : labelUses_) report_.labelUses.push_back({label, placeOf(start), extentAt(start)});
  for (const auto& [start, link] : linkStarts_) report_.textLinks.push_back({sjisToUtf8(link.text), link.number, placeOf(start)});
  for (const TextProblem& p : pending_) {
    const Place place = placeOf(p.position);
    report_.findings.push_back(
        {place.file, place.fileNumber, place.line, p.severity, p.message, place.column, extentAt(p.position)});
  }
  // Ordered by file number rather than name, so 10.txt comes after 2.txt. The sort is stable:
  // findings on the same line keep the order in which they were added.
  std::stable_sort(report_.findings.begin(), report_.findings.end(), [](const Finding& a, const Finding& b) {
    return a.fileNumber != b.fileNumber ? a.fileNumber < b.fileNumber : a.line < b.line;
  });
}

namespace {

// Fills the text; false when the scenario does not fit the engine's buffer.
using Loader = std::function<bool(ScriptText&)>;

// An empty result means that no check took place, with the reason in why unless the caller passed
// null. A scenario too long for the buffer is a finding in a report instead.
std::optional<Report> checkLoaded(const std::string& folder, const Loader& load, std::string* why) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    if (why) *why = "no such folder: " + folder;
    return std::nullopt;
  }
  platform::HeadlessSetup setup;
  std::unique_ptr<platform::Platform> headless = platform::createHeadlessPlatform(setup, why);
  if (!headless) return std::nullopt;
  auto engine = std::make_unique<Engine>(*headless);
  engine->commands = &engineCommands();
  engine->hooks.showError.standIn("zorvel-check", refuse);

  // The engine finds the files a script names in its current folder, archives among them.
  const std::filesystem::path before = std::filesystem::current_path(ec);
  // The current folder belongs to the whole process, so other threads that use relative paths must
  // not run during a check.
  std::filesystem::current_path(folder, ec);
  if (ec) {
    if (why) *why = "cannot enter " + folder + ": " + ec.message();
    return std::nullopt;
  }
  // Goes back to the earlier folder on each return below. It refers to before, which is declared
  // earlier and so outlives it. Errors are swallowed, since there is nobody to report them to from
  // a destructor.
  struct Back {
    const std::filesystem::path& to;
    ~Back() {
      std::error_code ignored;
      std::filesystem::current_path(to, ignored);
    }
  } back{before};
  Report report;
  // The folder is "." because it has been entered: a relative path such as "games/a" would now be
  // looked for inside itself.
  Checker checker(*engine, report, ".");
  if (!load(engine->script.text)) {
    Finding f;
    f.file = "0.txt";
    f.message = sjisToUtf8(scripttext::kScenarioTooLong);
    report.findings.push_back(f);
    return report;
  }
  // An empty text alone is no proof of a missing scenario: 0.txt may exist and be empty, and that
  // game is still checked.
  if (engine->script.text.end == 0 && !engine->script.text.fromArchive &&
      engine->script.text.fileEnds[0] == kAbsentFile && !std::filesystem::exists("0.txt")) {
    if (why) *why = "no scenario in " + folder + " (0.txt, zorv_sec.dat or zorvmain.dat)";
    return std::nullopt;
  }
  if (engine->script.text.fromArchive) {
    // With both archives present the five-byte one is named.
    checker.archiveName_ = std::filesystem::exists(kFiveByteArchiveName) ? kFiveByteArchiveName : kOneByteArchiveName;
  }
  checker.run();
  return report;
}

}  // namespace

std::optional<Report> checkGame(const std::string& folder, std::string* why) {
  return checkLoaded(folder, [](ScriptText& text) { return loadScenario(".", text); }, why);
}

// Checks texts held in memory, where files[n] takes the place of n.txt. The folder still serves
// for the pictures, sounds and other files that the texts name.
std::optional<Report> checkTexts(const std::string& folder, const std::vector<std::optional<std::string>>& files,
                                 std::string* why) {
  return checkLoaded(
      folder,
      [&files](ScriptText& text) {
        return joinScenarioFiles(text, [&files](int n, size_t room, std::string& out) {
          const size_t at = static_cast<size_t>(n);
          // A number past the list and an entry without a value both count as an absent file. For
          // the copy below, with room for 100 bytes a text of 500 hands over 101, so it still
          // shows as too large.
          if (at >= files.size() || !files[at]) return false;
          // As a file is read: a 0x1A byte ends it, and past the room the rest makes no difference.
          out.append(*files[at], 0, std::min(files[at]->find('\x1a'), room + 1));
          return true;
        });
      },
      why);
}

}  // namespace zorv::check
