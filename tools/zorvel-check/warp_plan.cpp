/*
 * Turns a warp target into a statement line and decides on the label graph whether the game can
 * get there. The checker's report supplies the statement lines, labels and edges; the target is
 * resolved to a place, and the place to the label section that holds it. One search runs forward
 * from the root labels and one backward from that section, and the labels found by both make up
 * the route. Each failed stage returns nothing and leaves its reason in `why`, if the caller gave
 * one.
 */
#include "tools/zorvel-check/warp_plan.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

#include "common/sjis.h"
#include "tools/zorvel-check/checker.h"

namespace zorv::check {

namespace {

// A strict order: equal places are not before each other, so `!before(p, from)` means at or after
// `from`.
bool before(const Place& a, const Place& b) {
  return a.fileNumber != b.fileNumber ? a.fileNumber < b.fileNumber : a.line < b.line;
}

std::string nameOf(const Place& p) { return p.file + ":" + std::to_string(p.line); }

// Every label reached from where `from` are, along `edges` (or against them).
std::vector<bool> reachedFrom(const std::vector<std::vector<int>>& edges, std::vector<int> from, bool backwards) {
  const size_t n = edges.size();
  std::vector<std::vector<int>> reverse;
  // Turning the edges round lets one loop serve both directions: an edge from 0 to 2 becomes an
  // entry 0 in the list of 2.
  if (backwards) {
    reverse.resize(n);
    for (size_t i = 0; i < n; ++i) {
      for (int t : edges[i]) reverse[static_cast<size_t>(t)].push_back(static_cast<int>(i));
    }
  }
  const auto& go = backwards ? reverse : edges;
  std::vector<bool> reached(n, false);
  while (!from.empty()) {
    const int s = from.back();
    from.pop_back();
    // Labels already reached are skipped, which ends the search when the flow loops. The starting
    // labels count as reached themselves.
    if (s < 0 || static_cast<size_t>(s) >= n || reached[static_cast<size_t>(s)]) continue;
    reached[static_cast<size_t>(s)] = true;
    for (int t : go[static_cast<size_t>(s)]) from.push_back(t);
  }
  return reached;
}

// The statement line a target names: nothing plus a reason when it names none.
std::optional<Place> arrivalOf(const Report& r, const std::string& target, std::string* why) {
  auto fail = [&](std::string reason) -> std::optional<Place> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  auto firstStatementFrom = [&](const Place& from, bool after) -> std::optional<Place> {
    for (const Place& p : r.statementLines) {
      if (p.fileNumber == from.fileNumber && (after ? before(from, p) : !before(p, from))) return p;
    }
    return std::nullopt;
  };
  // An empty target reads as '\0' here and ends in the FILE:LINE message below.
  if (target[0] == '*') {
    const std::string name = asciiLower(target.substr(1), false);
    for (const auto& [label, at] : r.labelLines) {
      if (label != name) continue;
      if (std::optional<Place> p = firstStatementFrom(at, true)) return p;
      return fail("no statement follows the label " + target + " (" + nameOf(at) + ")");
    }
    return fail("the scenario has no label " + target);
  }
  // Splits at the last colon, so that one in the path stays with the path: "games/0.txt:12" gives
  // the file "0.txt" and the line "12".
  const size_t colon = target.rfind(':');
  const std::string file = colon == std::string::npos ? "" : std::filesystem::path(target.substr(0, colon)).filename().string();
  const std::string lineText = colon == std::string::npos ? "" : target.substr(colon + 1);
  char* end = nullptr;
  const long line = lineText.empty() ? 0 : std::strtol(lineText.c_str(), &end, 10);
  // The order of the tests matters: with no line text `end` is still null, but `line` is 0 and
  // stops the test before `*end` is read. "12x" fails on the 'x' left over, and the upper limit
  // keeps the later cast to int in range.
  if (file.empty() || line < 1 || line > 100'000'000 || *end != '\0') {
    return fail("--warp " + target + ": give a line as FILE:LINE (0.txt:12) or a label as *LABEL");
  }
  auto named = [&](const Place& p) { return p.file == file; };
  // The target gives only a file name; any statement of that file supplies the number that places
  // are compared by.
  const auto known = std::find_if(r.statementLines.begin(), r.statementLines.end(), named);
  if (known == r.statementLines.end()) return fail("the scenario has no file " + file + " with statements in it");
  if (std::optional<Place> p = firstStatementFrom({file, known->fileNumber, static_cast<int>(line)}, false)) return p;
  return fail(file + " has no statement at or after line " + lineText);
}

}  // namespace

std::optional<engine::WarpRoute> planWarp(const std::string& folder, const std::string& target, std::string* why) {
  std::optional<Report> r = checkGame(folder, why);
  if (!r) return std::nullopt;
  std::optional<Place> at = arrivalOf(*r, target, why);
  if (!at) return std::nullopt;

  // The label whose part of the text holds the line, and what *define and *start reach.
  const size_t labels = std::min(r->labelLines.size(), r->flowEdges.size());
  int section = -1;
  std::vector<int> roots;
  for (size_t i = 0; i < labels; ++i) {
    if (!before(*at, r->labelLines[i].second)) section = static_cast<int>(i);
    if (r->labelLines[i].first == "define" || r->labelLines[i].first == "start") roots.push_back(static_cast<int>(i));
  }
  // The define block runs before *start: a warp arrives only at a statement of the game.
  if (section >= 0 && r->labelLines[static_cast<size_t>(section)].first == "define") {
    if (why) *why = "cannot warp to " + nameOf(*at) + ": it is in the *define block, which runs before *start";
    return std::nullopt;
  }
  std::vector<std::vector<int>> edges(r->flowEdges.begin(), r->flowEdges.begin() + static_cast<std::ptrdiff_t>(labels));
  const std::vector<bool> reached = reachedFrom(edges, roots, false);
  if (section < 0 || !reached[static_cast<size_t>(section)]) {
    // The nearest label a reader does reach: in the same file, the fewest lines away.
    int nearest = -1;
    long best = 0;
    for (size_t i = 0; i < labels; ++i) {
      const Place& p = r->labelLines[i].second;
      if (!reached[i]) continue;
      const long distance = p.fileNumber == at->fileNumber ? std::labs(static_cast<long>(p.line) - at->line)
                                                           : 1'000'000'000L + std::labs(p.fileNumber - at->fileNumber);
      if (nearest < 0 || distance < best) nearest = static_cast<int>(i), best = distance;
    }
    if (why) {
      *why = "cannot warp to " + nameOf(*at) + ": no path from *start reaches it";
      *why += nearest < 0 ? " (no label is reached from *start)"
                          : "; the nearest label reached is *" + sjisToUtf8(r->labelLines[static_cast<size_t>(nearest)].first) +
                                " (" + nameOf(r->labelLines[static_cast<size_t>(nearest)].second) + ")";
    }
    return std::nullopt;
  }
  engine::WarpRoute route;
  route.target = nameOf(*at);
  route.file = at->fileNumber;
  route.line = at->line;
  const std::vector<bool> leads = reachedFrom(edges, {section}, true);
  for (size_t i = 0; i < labels; ++i) {
    // Both conditions are needed. With start to a, a to b and start to c, a warp into b keeps
    // start, a and b; c is reached but does not lead there, and a label that leads there without
    // being reached is left out too.
    if (leads[i] && reached[i]) route.leadsThere.insert(r->labelLines[i].first);
  }
  return route;
}

}  // namespace zorv::check
