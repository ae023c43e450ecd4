/*
 * Turns the flags of the statements that ran into scenario line numbers, and moves that result to
 * and from text. At exit, writeCoverageAtExit() takes the flags and the link positions from the
 * script state, coverageOf() and locate() turn byte positions into file and line, and
 * formatCoverage() shapes the text that is written. parseCoverage() is the strict way back: the
 * first row of the wrong shape or range rejects the whole text. Both numberings have to agree,
 * since lines and links end up in the same Coverage.
 */
#include "engine/script/coverage_file.h"

#include <charconv>
#include <climits>
#include <initializer_list>
#include <cstdio>
#include <filesystem>

#include "common/byte_io.h"
#include "engine/core/engine.h"

namespace zorv::engine {

namespace {
constexpr std::string_view kHeader = "zorvel-coverage\t";
constexpr std::string_view kLink = "link\t";

// Whole numbers separated by TABs, each within its range: false when the row is not that.
bool readNumbers(std::string_view row, std::initializer_list<std::pair<int*, std::pair<int, int>>> fields) {
  const char* p = row.data();
  const char* end = row.data() + row.size();
  bool first = true;
  for (const auto& [into, range] : fields) {
    // Each field but the first needs exactly one TAB before it, so "3 7" with a blank fails here.
    if (!first && (p == end || *p++ != '\t')) return false;
    first = false;
    const std::from_chars_result r = std::from_chars(p, end, *into);
    // from_chars takes neither leading blanks nor a plus sign, so an empty or padded field fails,
    // as does a number too large for int.
    if (r.ec != std::errc{} || r.ptr == p || *into < range.first || *into > range.second) return false;
    p = r.ptr;
  }
  // Anything left behind the last number, even a carriage return, makes the row invalid.
  return p == end;
}
constexpr int kMaxLine = 100'000'000;  // no scenario has more lines: a larger number is no line
}  // namespace

Coverage coverageOf(const ScriptText& text, const std::vector<bool>& statementsRun, const std::string& gameDir) {
  Coverage c;
  c.gameDir = gameDir;
  const char* p = text.data();
  // Numbered as locate() numbers them: a file holds the positions up to the LF the loader added after
  // it; positions past every file belong to the last one.
  auto nextLoaded = [&](int after) {
    int n = after + 1;
    while (n < kScriptFileCount && text.fileEnds[static_cast<size_t>(n)] == kAbsentFile) ++n;
    return n;
  };
  int file = text.fromArchive ? 0 : nextLoaded(-1);
  // With no file loaded the search runs past the last number; 0 keeps the fileEnds index below in
  // range.
  if (file >= kScriptFileCount) file = 0;
  int line = 1;
  // One flag past the last byte is allowed, for a statement that begins at the very end of the
  // text.
  const size_t n = std::min(statementsRun.size(), static_cast<size_t>(text.size()) + 1);
  for (size_t i = 0; i < n; ++i) {
    // Recorded before the line end is counted, so a flag on an LF belongs to the line it closes.
    if (statementsRun[i]) c.lines.insert({file, line});
    if (i >= static_cast<size_t>(text.size()) || p[i] != '\n') continue;
    if (!text.fromArchive && text.fileEnds[static_cast<size_t>(file)] == static_cast<int32_t>(i)) {
      const int next = nextLoaded(file);
      if (next < kScriptFileCount) {
        file = next;
        line = 1;
        continue;
      }
    }
    ++line;
  }
  return c;
}

std::string formatCoverage(const Coverage& c) {
  std::string out = std::string(kHeader) + c.gameDir + "\n";
  for (const auto& [file, line] : c.lines) out += std::to_string(file) + "\t" + std::to_string(line) + "\n";
  for (const auto& [file, line, number] : c.links) {
    out += std::string(kLink) + std::to_string(file) + "\t" + std::to_string(line) + "\t" + std::to_string(number) + "\n";
  }
  return out;
}

std::optional<Coverage> parseCoverage(std::string_view text, std::string* why) {
  auto fail = [&](std::string reason) -> std::optional<Coverage> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  if (text.substr(0, kHeader.size()) != kHeader) return fail("not a coverage file (no zorvel-coverage line)");
  Coverage c;
  size_t end = text.find('\n');
  if (end == std::string_view::npos) return fail("line 1 has no end");
  c.gameDir = std::string(text.substr(kHeader.size(), end - kHeader.size()));
  int number = 1;
  for (size_t at = end + 1; at < text.size(); at = end + 1) {
    ++number;
    end = text.find('\n', at);
    // A last row without a line end still counts; `at` then becomes size + 1 and the loop stops.
    if (end == std::string_view::npos) end = text.size();
    const std::string_view row = text.substr(at, end - at);
    int file = -1, line = -1, link = -1;
    const std::pair<int, int> files{0, kScriptFileCount - 1}, lines{1, kMaxLine};
    if (row.substr(0, kLink.size()) == kLink) {
      if (!readNumbers(row.substr(kLink.size()), {{&file, files}, {&line, lines}, {&link, {0, INT32_MAX}}})) {
        return fail("line " + std::to_string(number) + ": not link<TAB>FILE_NUMBER<TAB>LINE<TAB>LINK_NUMBER");
      }
      c.links.insert({file, line, link});
    } else if (readNumbers(row, {{&file, files}, {&line, lines}})) {
      c.lines.insert({file, line});
    } else {
      return fail("line " + std::to_string(number) + ": not FILE_NUMBER<TAB>LINE");
    }
  }
  return c;
}

void writeCoverageAtExit(Engine& e) {
  const ScriptState& s = e.script;
  if (s.coverageFile.empty()) return;
  std::error_code ec;
  // The error_code form does not throw; on failure the folder is empty and the file is still
  // written.
  const std::string folder = std::filesystem::current_path(ec).string();
  Coverage c = coverageOf(s.text, s.statementsRun, folder);
  for (const auto& [position, number] : s.linksTaken) {
    const Location at = locate(s.text, position);
    c.links.insert({at.file, at.line, number});
  }
  const std::string text = formatCoverage(c);
  std::string why;
  if (!writeFile(s.coverageFile, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), &why)) {
    std::fprintf(stderr, "zorvel: the coverage file %s could not be written: %s\n", s.coverageFile.c_str(), why.c_str());
  }
}

}  // namespace zorv::engine
