// Which labels a reader can reach: the scenario cut into sections at its labels, each section going
// on into the next unless it ends the flow (a command whose row says so, not behind an `if`), and jumping to the labels its label operands name; reached are the sections that `*define`
// and `*start` lead to. A label that only a jump through a variable might reach is "unknown".
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/script/label_table.h"
#include "engine/script/script_text.h"

namespace zorv::check {

class Flow {
 public:
  explicit Flow(const engine::LabelTable& labels);

  // The statements that follow belong to the next label line, `name` at `position`.
  void enterLabel(std::string_view name, int32_t position);
  // The current section jumps (or calls, or may go) to the label `name` (lower-case, in the table).
  void jump(const std::string& name);
  // The current section jumps to a label held in a variable.
  void variableJump();
  // A string operand "*name": a label a variable may come to hold.
  void labelNamedInString(const std::string& name);
  // `skip` lands at `position`.
  void skipTo(int32_t position, bool conditional);
  // The statement just read ends the flow: what follows it up to the next label runs only when jumped to.
  void blockFallThrough();
  // Whether the statements read so far run on into the next label.
  bool fallsThrough() const { return current_ < 0 || sections_[static_cast<size_t>(current_)].fallsThrough; }

  struct Unreached {
    std::string name;
    int32_t position;
  };
  struct Result {
    std::vector<Unreached> unreached;
    int unknown = 0;
    bool runsOffTheEnd = false;  // the last label's statements, reached, go on to the end of the text
  };
  Result solve(const engine::ScriptText& text) const;
  // Where each section goes on to: the labels it jumps to, the next section when it runs into it,
  // and where its `skip`s land.
  std::vector<std::vector<int>> edges() const;
  // The section of a label, or -1.
  int sectionOf(const std::string& name) const {
    auto it = index_.find(name);
    return it == index_.end() ? -1 : it->second;
  }

 private:
  struct Section {
    std::string name;
    int32_t position = 0;  // the label line
    bool fallsThrough = true;
    bool variableJump = false;
    std::vector<int> targets;
  };
  int sectionAt(int32_t position) const;

  std::unordered_map<std::string, int> index_;
  std::vector<Section> sections_;
  std::vector<int32_t> bodies_;  // where each label's statements begin, in label order
  std::set<std::string> namedInStrings_;
  int current_ = -1;  // -1: the text before the first label
  std::vector<std::pair<int, int32_t>> skips_;  // a section and the position its `skip` lands at
};

}  // namespace zorv::check
