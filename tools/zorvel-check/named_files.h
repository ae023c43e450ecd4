// The files a scenario names by literals: pictures, sounds, movies, cursors, plug-in libraries and
// archives, looked for in the game folder as the engine finds them (any letter case, `\` or `/`).
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/graphics/surface.h"
#include "engine/core/commands.h"
#include "tools/zorvel-check/text_lint.h"

namespace zorv::engine {
struct Engine;
}

namespace zorv::check {

class NamedFiles {
 public:
  // `e` is an engine whose current folder is the game folder `folder`: registered archives are asked
  // through its plug-ins, as the engine asks them.
  NamedFiles(engine::Engine& e, const std::string& folder) : e_(e), folder_(folder) {}

  // What is wrong with the file operand `o` (a literal): a picture's tag that cannot be read, or a
  // file that neither the folder nor an archive registered before holds (only a warning for what the
  // engine passes over, and for archives that cannot be asked). An `arc` operand's archive is asked
  // from then on.
  std::optional<TextProblem> check(const engine::OperandSeen& o);

 private:
  engine::Engine& e_;
  const std::string& folder_;
  std::vector<std::string> archives_;  // the archives registered so far that the folder holds
};

// The width of one cell and the height of the BMP picture the image tag `tag` names in `folder`, as
// the picture loader sizes them; nothing when it cannot be read here (another format, no such file).
std::optional<std::pair<int, int>> pictureCellSize(const std::string& tag, const std::string& folder,
                                                   engine::TransMode defaultMode);

}  // namespace zorv::check
