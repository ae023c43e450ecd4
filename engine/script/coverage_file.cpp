/*
 * Turns the flags of executed statements into a sorted set of file and line pairs, and moves that
 * set to and from text. writeCoverageAtExit chains coverageOf and formatCoverage over the script
 * state and saves the result; parseCoverage reads the same text back and refuses the whole of it
 * at the first bad line.
 */
#include "engine/script/coverage_file.h"

#include <charconv>
#include <cstdio>
#include <filesystem>

#include "common/byte_io.h"
#include "engine/core/engine.h"

namespace zorv::engine {

namespace {
constexpr std::string_view kHeader = "zorvel-coverage\t";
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
  // With no file present the number falls back to 0, which keeps the fileEnds lookup below in
  // range.
  if (file >= kScriptFileCount) file = 0;
  int line = 1;
  // The extra flag is for the position just past the text, where no byte is read.
  const size_t n = std::min(statementsRun.size(), static_cast<size_t>(text.size()) + 1);
  for (size_t i = 0; i < n; ++i) {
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
    if (end == std::string_view::npos) end = text.size();
    const std::string_view row = text.substr(at, end - at);
    const size_t tab = row.find('\t');
    // The -1 also catches what the pointer tests let through: from_chars leaves the value alone
    // for an empty field or a number too large for int, and the range check then refuses it.
    int file = -1, line = -1;
    const bool ok = tab != std::string_view::npos &&
                    std::from_chars(row.data(), row.data() + tab, file).ptr == row.data() + tab &&
                    std::from_chars(row.data() + tab + 1, row.data() + row.size(), line).ptr == row.data() + row.size();
    if (!ok || file < 0 || file >= kScriptFileCount || line < 1 || line > kMaxLine) {
      return fail("line " + std::to_string(number) + ": not FILE_NUMBER<TAB>LINE");
    }
    c.lines.insert({file, line});
  }
  return c;
}

void writeCoverageAtExit(Engine& e) {
  const ScriptState& s = e.script;
  if (s.coverageFile.empty()) return;
  std::error_code ec;
  // With an error code, a failed lookup gives an empty folder name instead of an exception.
  const std::string folder = std::filesystem::current_path(ec).string();
  const std::string text = formatCoverage(coverageOf(s.text, s.statementsRun, folder));
  std::string why;
  if (!writeFile(s.coverageFile, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), &why)) {
    std::fprintf(stderr, "zorvel: the coverage file %s could not be written: %s\n", s.coverageFile.c_str(), why.c_str());
  }
}

}  // namespace zorv::engine
