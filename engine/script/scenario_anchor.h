// A place in the scenario that survives an edit of the text. A byte offset means nothing once lines
// are added above it, so a place is also kept as what an author sees: the label it lies under, the
// text of its line and how many lines below the label's own line that line is. Reloading an edited
// scenario and loading a save made before an edit find each place again by these.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/script/script_state.h"

namespace zorv::engine {

struct ScenarioAnchor {
  // The label's lower-case name without `*`; meaningless when underLabel is false (the place lies
  // above the first label, and distances count from the start of the text).
  std::string label;
  bool underLabel = true;
  std::string line;      // the bytes of the place's line, without its LF
  int32_t distance = 0;  // lines from the label's own line (0: the place is on the label's line)
  int32_t column = 0;    // bytes from the start of the line to the place
  bool operator==(const ScenarioAnchor&) const = default;
};

// The anchor of `offset` (clamped to the text) in a text whose labels are `labels`.
ScenarioAnchor anchorAt(const ScriptText& text, const LabelTable& labels, int32_t offset);

struct AnchorPlace {
  int32_t position = 0;
  // False when no line under the label has the anchor's text any more: `position` is then the
  // label's own position, where a jump to it would go on.
  bool lineFound = false;
};

// Finds the anchor in `text` (labels `labels`): the line with the anchor's text under the same label
// nearest to its old distance (the upper one of two as near), at the same column. Nothing when the
// label is gone, with the reason naming it in `why`.
std::optional<AnchorPlace> findAnchor(const ScriptText& text, const LabelTable& labels, const ScenarioAnchor& anchor,
                                      std::string* why = nullptr);

// The anchors of a snapshot's places: its position first, then each return point of its stack from
// the bottom.
std::vector<ScenarioAnchor> snapshotAnchors(const ScriptText& text, const LabelTable& labels,
                                            const ScriptSnapshot& snapshot);

// A place that could not be found again: which (0 the position, then the stack's), and whether its
// label is gone (else its line is).
struct LostPlace {
  size_t index = 0;
  ScenarioAnchor anchor;
  bool labelGone = false;
};

// Moves the snapshot's position and return points to their anchors' places in `text`. A place whose
// label is gone is lost; with `lineRequired`, so is one whose line is gone (else it goes to its
// label's start). When a place is lost `snapshot` is left as it was. `anchors` holds one anchor per
// place (snapshotAnchors' order).
std::optional<LostPlace> placeSnapshot(const ScriptText& text, const LabelTable& labels,
                                       const std::vector<ScenarioAnchor>& anchors, ScriptSnapshot& snapshot,
                                       bool lineRequired);

// A hash of the whole text (64-bit FNV-1a), stable across runs and builds: whether a scenario is
// byte for byte the one a place was taken in.
uint64_t scenarioHash(const ScriptText& text);

}  // namespace zorv::engine
