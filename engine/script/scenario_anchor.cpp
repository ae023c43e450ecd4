/*
 * Turns byte offsets into anchors and back by scanning the text around the label table. Taking a
 * snapshot's anchors runs each offset through a binary search for its label, then a count of line
 * feeds down to its line. Placing them walks from the label's line to the next label's, comparing
 * whole lines, and writes the snapshot only once every place is found. Both directions measure
 * from the label's own line, so distances agree.
 */
#include "engine/script/scenario_anchor.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace zorv::engine {

namespace {

int32_t lineStart(const char* p, int32_t pos) {
  while (pos > 0 && p[pos - 1] != '\n') --pos;
  return pos;
}

// Needs `pos` no greater than `end`, as the difference becomes an unsigned length; when they are
// equal the result is `end`.
int32_t lineEnd(const char* p, int32_t end, int32_t pos) {
  const void* lf = std::memchr(p + pos, '\n', static_cast<size_t>(end - pos));
  return lf ? static_cast<int32_t>(static_cast<const char*>(lf) - p) : end;
}

// A label's position is behind its name, on its own line or (when nothing follows the name) at the
// start of the next one; its own line is the one holding the `*`.
int32_t labelLine(const char* p, int32_t position) {
  if (position > 0 && p[position - 1] == '\n') --position;
  return lineStart(p, position);
}

int32_t linesBetween(const char* p, int32_t from, int32_t to) {
  return static_cast<int32_t>(std::count(p + from, p + to, '\n'));
}

}  // namespace

ScenarioAnchor anchorAt(const ScriptText& text, const LabelTable& labels, int32_t offset) {
  const char* p = text.data();
  offset = std::clamp(offset, 0, text.end);
  // Labels are in text order: the last whose line starts at or before the offset holds it.
  size_t lo = 0, hi = labels.size();
  // With label lines starting at 0, 40 and 90 and an offset of 60, `lo` ends at 2, so the label is
  // entry 1; 0 means the offset lies above them all.
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    if (labelLine(p, labels[mid].value) <= offset)
      lo = mid + 1;
    else
      hi = mid;
  }
  ScenarioAnchor a;
  int32_t base = 0;
  if (lo == 0) {
    a.underLabel = false;
  } else {
    a.label = labels[lo - 1].name;
    base = labelLine(p, labels[lo - 1].value);
  }
  const int32_t start = lineStart(p, offset);
  a.line.assign(p + start, static_cast<size_t>(lineEnd(p, text.end, start) - start));
  a.distance = linesBetween(p, base, start);
  a.column = offset - start;
  return a;
}

std::optional<AnchorPlace> findAnchor(const ScriptText& text, const LabelTable& labels, const ScenarioAnchor& anchor,
                                      std::string* why) {
  const char* p = text.data();
  int32_t from = 0, jump = 0;
  size_t next = 0;  // the first label below the anchor's
  if (anchor.underLabel) {
    const int32_t* position = labels.find(anchor.label);
    if (!position) {
      if (why) *why = "label *" + anchor.label + " is gone";
      return std::nullopt;
    }
    jump = *position;
    from = labelLine(p, jump);
    while (next < labels.size() && labels[next].value <= jump) ++next;
  }
  const int32_t until = next < labels.size() ? labelLine(p, labels[next].value) : text.end;

  // The fallback when no line matches: the label's jump position, or 0 for a place above the first
  // label.
  AnchorPlace best{jump, false};
  int32_t bestGap = INT32_MAX;
  int32_t distance = 0;
  for (int32_t start = from; start <= until;) {
    const int32_t end = lineEnd(p, text.end, start);
    // Without a next label `until` is the text's end, and an empty last line there may still
    // match.
    if (start == until && start != text.end) break;  // the next label's own line
    const std::string_view line(p + start, static_cast<size_t>(end - start));
    const int32_t gap = distance > anchor.distance ? distance - anchor.distance : anchor.distance - distance;
    // The strict comparison keeps the upper line on a tie: for an old distance of 5, matches at 3
    // and 7 both have gap 2, and 3 stays.
    if (line == anchor.line && gap < bestGap) {
      bestGap = gap;
      best = {start + std::clamp(anchor.column, 0, end - start), true};
    }
    if (end >= text.end) break;
    start = end + 1;
    ++distance;
  }
  return best;
}

std::vector<ScenarioAnchor> snapshotAnchors(const ScriptText& text, const LabelTable& labels,
                                            const ScriptSnapshot& snapshot) {
  std::vector<ScenarioAnchor> anchors;
  anchors.reserve(1 + snapshot.stack.size());
  anchors.push_back(anchorAt(text, labels, snapshot.position));
  for (int32_t position : snapshot.stack) anchors.push_back(anchorAt(text, labels, position));
  return anchors;
}

std::optional<LostPlace> placeSnapshot(const ScriptText& text, const LabelTable& labels,
                                       const std::vector<ScenarioAnchor>& anchors, ScriptSnapshot& snapshot,
                                       bool lineRequired) {
  std::vector<int32_t> places;
  places.reserve(anchors.size());
  for (size_t i = 0; i < anchors.size(); ++i) {
    std::optional<AnchorPlace> found = findAnchor(text, labels, anchors[i]);
    if (!found || (lineRequired && !found->lineFound)) return LostPlace{i, anchors[i], !found};
    places.push_back(found->position);
  }
  if (places.empty()) return std::nullopt;
  snapshot.position = places[0];
  snapshot.stack.assign(places.begin() + 1, places.end());
  // These return points were not copied from the live call stack, so the revision goes back to its
  // initial value.
  snapshot.stackRevision = ~0u;
  return std::nullopt;
}

uint64_t scenarioHash(const ScriptText& text) {
  uint64_t h = 14695981039346656037ull;
  for (int32_t i = 0; i < text.size(); ++i) {
    // The cast keeps bytes of 0x80 and above from being sign-extended where `char` is signed,
    // which would change the hash.
    h ^= static_cast<uint8_t>(text.bytes[static_cast<size_t>(i)]);
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace zorv::engine
