// What a statement does that a reader of the scenario can know without running it, beside what the
// engine's state records (window geometry, plug-in tables, aliases: a row's step changes those in the
// engine it is given, through the same functions its handler calls). A tool that walks a scenario
// gives each statement's row step its operands and lays out, jumps and lists what the step tells.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zorv::engine {

struct StaticStep {
  // Asked by the step: the width of one cell and the height of the picture an image tag names, when
  // the caller can tell (nothing: a picture it cannot read).
  std::function<std::optional<std::pair<int32_t, int32_t>>(const std::string& tag)> pictureCell;

  // Told by the step.
  std::optional<std::string> layOut;  // text the statement puts into the message window (Shift-JIS)
  bool newLine = false;               // after it, a line break
  bool newWindow = false;             // the statement set up another message window
  std::optional<int32_t> landsAt;     // where the flow goes on from the statement (a line skip)
  struct Choice {
    std::string text, label;  // a choice item's text and the label it goes to (Shift-JIS)
    int32_t at = 0;           // where the item's text begins
  };
  std::vector<Choice> choices;
};

}  // namespace zorv::engine
