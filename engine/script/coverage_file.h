// The coverage file that `zorvel --coverage FILE` writes at exit and zorvel-check merges: which lines
// of the scenario ran and which text links were taken. Text, UTF-8, one line per scenario line that
// ran and one per link taken, after a header line:
//   zorvel-coverage<TAB>GAME_DIR
//   FILE_NUMBER<TAB>LINE
//   link<TAB>FILE_NUMBER<TAB>LINE<TAB>LINK_NUMBER
// where the file number and line are those the error box names (file 0 for an archive).
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/script/script_text.h"

namespace zorv::engine {

struct Engine;

struct Coverage {
  std::string gameDir;
  std::set<std::pair<int, int>> lines;  // (file number, line)
  std::set<std::tuple<int, int, int>> links;  // (file number, line, link number) of the links taken
};

// The lines of `text` on which a statement began, by the flags of statementsRun (one per byte).
Coverage coverageOf(const ScriptText& text, const std::vector<bool>& statementsRun, const std::string& gameDir);

std::string formatCoverage(const Coverage& c);
// Nothing plus a reason ("line 3: not FILE_NUMBER<TAB>LINE") for a text that is no coverage file.
std::optional<Coverage> parseCoverage(std::string_view text, std::string* why);

// At exit: writes e.script.coverageFile when one was asked for (the game folder is the current one).
void writeCoverageAtExit(Engine& e);

}  // namespace zorv::engine
