/*
 * Merges the coverage of several runs into one set of lines and one of links, then lists what none
 * of the runs reached. The files must first agree on a game folder, whose report supplies the
 * statement lines, labels, choices and links to measure. Labels are settled before choices,
 * because a choice is judged by whether its label ran. Findings carry their file and line numbers
 * and are sorted at the end.
 */
#include "tools/zorvel-check/coverage.h"

#include <algorithm>
#include <cstdio>
#include <tuple>
#include <map>
#include <set>

#include "common/byte_io.h"
#include "engine/script/coverage_file.h"
#include "tools/zorvel-check/checker.h"

namespace zorv::check {

std::string CoverageReport::summary() const {
  char percent[32];
  // A scenario without statement lines counts as 100.0 percent, which also avoids a division by
  // zero.
  std::snprintf(percent, sizeof percent, "%.1f", statementLines ? 100.0 * linesRun / statementLines : 100.0);
  return "zorvel-check: " + std::to_string(linesRun) + " of " + std::to_string(statementLines) + " statement lines ran (" +
         percent + "%), " + std::to_string(labelsNotRun) + " label" + (labelsNotRun == 1 ? "" : "s") + " never ran, " +
         std::to_string(choicesNotTaken) + " choice item" + (choicesNotTaken == 1 ? "" : "s") + " never taken, " +
         std::to_string(linksNotTaken) + " text link" + (linksNotTaken == 1 ? "" : "s") + " never taken";
}

std::optional<CoverageReport> mergeCoverage(const std::vector<std::string>& files, std::string* why) {
  auto fail = [&](std::string reason) -> std::optional<CoverageReport> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  std::string game;
  // Sets, so a line that ran in several runs counts once.
  std::set<std::pair<int, int>> ran;
  std::set<std::tuple<int, int, int>> linksTaken;
  for (const std::string& path : files) {
    std::optional<std::vector<uint8_t>> bytes = readFile(path);
    if (!bytes) return fail("cannot read " + path);
    std::string problem;
    std::optional<engine::Coverage> c =
        engine::parseCoverage(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), &problem);
    if (!c) return fail(path + ": " + problem);
    // The first file sets the folder, and each later one must name it with exactly the same text.
    if (!game.empty() && c->gameDir != game) return fail(path + " is of the game " + c->gameDir + ", not " + game);
    game = c->gameDir;
    ran.insert(c->lines.begin(), c->lines.end());
    linksTaken.insert(c->links.begin(), c->links.end());
  }
  if (files.empty()) return fail("--coverage needs at least one coverage file");
  std::optional<Report> r = checkGame(game, why);
  if (!r) return std::nullopt;

  CoverageReport out;
  out.statementLines = static_cast<int>(r->statementLines.size());
  for (const Place& p : r->statementLines) out.linesRun += ran.count({p.fileNumber, p.line}) ? 1 : 0;

  // A label ran when a statement line of its own part of the text ran: from its line to the next
  // label's (or the end of its file). A label with no statement line of its own (only comments before
  // the next label, as `*start` before a title's label) runs on into the next one: it ran when that one
  // did.
  std::vector<std::tuple<int, int, std::string>> found;  // file number, line, text
  std::map<std::string, bool> labelRan;
  const size_t labels = r->labelLines.size();
  std::vector<char> ranOwn(labels, 0), ownLines(labels, 0);
  size_t s = 0;
  for (size_t i = 0; i < labels; ++i) {
    const Place& at = r->labelLines[i].second;
    const Place* next = i + 1 < labels ? &r->labelLines[i + 1].second : nullptr;
    auto before = [](const Place& a, const Place& b) {
      return a.fileNumber != b.fileNumber ? a.fileNumber < b.fileNumber : a.line < b.line;
    };
    while (s < r->statementLines.size() && before(r->statementLines[s], at)) ++s;
    bool any = ran.count({at.fileNumber, at.line}) > 0;
    for (size_t k = s; k < r->statementLines.size() && (!next || before(r->statementLines[k], *next)); ++k) {
      // Without this a file's last label would also claim lines of the following files, up to the
      // next label.
      if (r->statementLines[k].fileNumber != at.fileNumber) break;
      ownLines[i] = 1;
      any |= ran.count({r->statementLines[k].fileNumber, r->statementLines[k].line}) > 0;
    }
    ranOwn[i] = any;
  }
  // Backwards, so that a result passes through a chain of labels without lines: if the third ran,
  // the second takes it from the third, then the first from the second. The last label has nothing
  // to take from.
  for (size_t i = labels; i-- > 0;) {
    if (!ranOwn[i] && !ownLines[i] && i + 1 < labels) ranOwn[i] = ranOwn[i + 1];
  }
  for (size_t i = 0; i < labels; ++i) {
    const Place& at = r->labelLines[i].second;
    // emplace keeps the first of several labels with one name, and choices are judged by that one.
    labelRan.emplace(r->labelLines[i].first, ranOwn[i] != 0);
    if (!ranOwn[i]) {
      ++out.labelsNotRun;
      found.push_back({at.fileNumber, at.line, at.file + ":" + std::to_string(at.line) + ": label *" + r->labelLines[i].first + " never ran"});
    }
  }
  // An item is taken when the label it goes to ran.
  for (const Report::ChoiceItem& c : r->choiceItems) {
    // A label the scenario lacks has no entry, so its choice counts as not taken.
    auto it = labelRan.find(c.label);
    if (it != labelRan.end() && it->second) continue;
    ++out.choicesNotTaken;
    found.push_back({c.at.fileNumber, c.at.line,
                     c.at.file + ":" + std::to_string(c.at.line) + ": choice \"" + c.text + "\" (*" + c.label + ") never taken"});
  }
  // A link is taken when a run's link wait returned it from that line.
  for (const Report::TextLink& l : r->textLinks) {
    if (linksTaken.count({l.at.fileNumber, l.at.line, l.number})) continue;
    ++out.linksNotTaken;
    found.push_back({l.at.fileNumber, l.at.line,
                     l.at.file + ":" + std::to_string(l.at.line) + ": link <" + std::to_string(l.number) + " \"" + l.text +
                         "\" never taken"});
  }
  // Stable, so findings on one line stay in the order label, choice, link.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return std::get<0>(a) != std::get<0>(b) ? std::get<0>(a) < std::get<0>(b) : std::get<1>(a) < std::get<1>(b);
  });
  for (auto& f : found) out.lines.push_back(std::move(std::get<2>(f)));
  return out;
}

}  // namespace zorv::check
