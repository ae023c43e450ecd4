// Route coverage: coverage files of several runs (`zorvel --coverage FILE`) merged against the
// scenario of their game: the labels no run reached, the choice items and text links no run took, the
// share of statement lines that ran.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zorv::check {

struct CoverageReport {
  // "FILE:LINE: label *x never ran", "...: choice "text" (*x) never taken", "...: link <N "text" never taken"
  std::vector<std::string> lines;
  int linesRun = 0, statementLines = 0;
  int labelsNotRun = 0, choicesNotTaken = 0, linksNotTaken = 0;
  std::string summary() const;
};

// Nothing plus a reason when a file cannot be read or is no coverage file, when the files name
// different games, or when the game cannot be read.
std::optional<CoverageReport> mergeCoverage(const std::vector<std::string>& files, std::string* why);

}  // namespace zorv::check
