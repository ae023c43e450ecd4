/*
 * Records how control may pass between the labelled sections of a scenario, then searches that
 * graph for labels nothing leads to. The caller enters the labels in text order and reports the
 * jumps, skips and flow ends of each section after entering it; edges() and solve() read what was
 * gathered. A section is known by its index, which has to mean the same in the label table and in
 * the order of entry.
 */
#include "tools/zorvel-check/flow.h"

#include <algorithm>

namespace zorv::check {

Flow::Flow(const engine::LabelTable& labels) {
  for (size_t i = 0; i < labels.size(); ++i) {
    index_.emplace(labels[i].name, static_cast<int>(i));
    bodies_.push_back(labels[i].value);
  }
  sections_.resize(labels.size());
}

void Flow::enterLabel(std::string_view name, int32_t position) {
  ++current_;
  if (current_ >= static_cast<int>(sections_.size())) sections_.resize(static_cast<size_t>(current_) + 1);
  sections_[static_cast<size_t>(current_)].name = name;
  sections_[static_cast<size_t>(current_)].position = position;
}

// A name missing from the table, or a jump before the first label, adds no edge.
void Flow::jump(const std::string& name) {
  auto it = index_.find(name);
  if (current_ < 0 || it == index_.end()) return;
  sections_[static_cast<size_t>(current_)].targets.push_back(it->second);
}

void Flow::variableJump() {
  if (current_ >= 0) sections_[static_cast<size_t>(current_)].variableJump = true;
}

void Flow::labelNamedInString(const std::string& name) { namedInStrings_.insert(name); }

void Flow::skipTo(int32_t position, bool) {
  if (current_ >= 0) skips_.emplace_back(current_, position);
}

void Flow::blockFallThrough() {
  if (current_ >= 0) sections_[static_cast<size_t>(current_)].fallsThrough = false;
}

// With bodies at 10, 40 and 90, position 40 gives index 1 and position 5 gives -1. The search
// needs bodies_ in ascending order.
int Flow::sectionAt(int32_t position) const {
  // The last label whose statements begin at or before the position.
  auto it = std::upper_bound(bodies_.begin(), bodies_.end(), position);
  return static_cast<int>(it - bodies_.begin()) - 1;
}

std::vector<std::vector<int>> Flow::edges() const {
  const size_t n = sections_.size();
  std::vector<std::vector<int>> edges(n);
  for (size_t i = 0; i < n; ++i) {
    edges[i] = sections_[i].targets;
    if (sections_[i].fallsThrough && i + 1 < n) edges[i].push_back(static_cast<int>(i) + 1);
  }
  for (const auto& [from, to] : skips_) {
    const int target = sectionAt(to);
    if (target >= 0) edges[static_cast<size_t>(from)].push_back(target);
  }
  return edges;
}

Flow::Result Flow::solve(const engine::ScriptText&) const {
  const size_t n = sections_.size();
  const std::vector<std::vector<int>> edges = this->edges();
  std::vector<bool> reached(n, false);
  std::vector<int> todo;
  for (const char* root : {"define", "start"}) {
    auto it = index_.find(root);
    if (it != index_.end()) todo.push_back(it->second);
  }
  bool variableJumps = false;
  while (!todo.empty()) {
    const int s = todo.back();
    todo.pop_back();
    // A section can be pushed by several others before it is visited.
    if (reached[static_cast<size_t>(s)]) continue;
    reached[static_cast<size_t>(s)] = true;
    variableJumps |= sections_[static_cast<size_t>(s)].variableJump;
    for (int t : edges[static_cast<size_t>(s)]) {
      if (!reached[static_cast<size_t>(t)]) todo.push_back(t);
    }
  }
  Result r;
  r.runsOffTheEnd = n > 0 && reached[n - 1] && sections_[n - 1].fallsThrough;
  for (size_t i = 0; i < n; ++i) {
    if (reached[i]) continue;
    // One reached variable jump is enough to make every unreached label named in a string count as
    // unknown instead of unreached.
    if (variableJumps && namedInStrings_.count(sections_[i].name)) {
      ++r.unknown;
    } else {
      r.unreached.push_back({sections_[i].name, sections_[i].position});
    }
  }
  return r;
}

}  // namespace zorv::check
