// zorvel-check: finds a game's faults before a reader meets them.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/version.h"
#include "tools/zorvel-check/checker.h"
#include "tools/zorvel-check/coverage.h"
#include "tools/zorvel-check/lsp_server.h"

namespace {

const char kUsage[] =
    "usage: zorvel-check [--json] [--werror] GAME_DIR\n"
    "       zorvel-check --coverage FILE...\n"
    "       zorvel-check --lsp\n"
    "       zorvel-check --help | --version\n"
    "  checks the game in GAME_DIR without running it; each finding is one line\n"
    "  FILE:LINE: error|warning: MESSAGE, then a summary. Exit code 0: no error, 1: errors (or warnings\n"
    "  with --werror), 2: a usage error or a folder that cannot be read.\n"
    "  --json   one JSON object per finding on standard output (the summary goes to standard error)\n"
    "  --werror warnings count as errors for the exit code\n"
    "  --coverage FILE...  merges the coverage files of runs of one game (zorvel --coverage FILE) and\n"
    "           lists the labels that never ran and the choice items and text links never taken, then\n"
    "           the share of statement lines that ran\n"
    "  --lsp    checks the scenario files an editor opens, as a language server on standard input and\n"
    "           output: findings as diagnostics, labels' definitions and uses, completion and hover\n";

// Also returned when a folder or coverage file cannot be read, which keeps such failures apart
// from exit code 1 for findings.
constexpr int kUsageExit = 2;

// Quotes the string for JSON. Bytes from 0x80 up pass through unchanged, so UTF-8 text stays
// UTF-8.
std::string jsonString(const std::string& s) {
  std::string out = "\"";
  // Read as unsigned: a signed byte above 0x7F would be negative and fall into the control
  // character branch.
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", c);
      out += esc;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// A game's text must not steer the terminal: control characters in a message are shown as '?'.
std::string printable(const std::string& s) {
  std::string out = s;
  for (char& c : out) {
    // A line break becomes '?' too, which keeps a finding on one line; a tab stays. The cast
    // spares the bytes of UTF-8 characters, which could otherwise compare as negative.
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) c = '?';
  }
  return out;
}

}  // namespace

// Options are taken from left to right. --lsp, --help and --version act at once, so arguments
// after them are not looked at, while --json, --werror and --coverage set flags that are read
// after the loop.
int main(int argc, char** argv) {
  bool json = false, werror = false, coverage = false;
  std::vector<std::string> folders;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--json") {
      json = true;
    } else if (a == "--werror") {
      werror = true;
    } else if (a == "--coverage") {
      coverage = true;
    } else if (a == "--lsp") {
      return zorv::check::runLsp(0, 1);
    } else if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (a == "--version") {
      std::fputs(zorv::versionLine("zorvel-check").c_str(), stdout);
      return 0;
    } else if (a.size() > 1 && a[0] == '-') {
      // A lone "-" does not come here: it is taken as a folder name.
      std::fprintf(stderr, "zorvel-check: unknown option %s\n%s", a.c_str(), kUsage);
      return kUsageExit;
    } else {
      folders.push_back(a);
    }
  }
  std::string why;
  // With --coverage the plain arguments are coverage files, not game folders, and --json and
  // --werror have no effect.
  if (coverage) {
    std::optional<zorv::check::CoverageReport> merged = zorv::check::mergeCoverage(folders, &why);
    if (!merged) {
      std::fprintf(stderr, "zorvel-check: %s\n", why.c_str());
      return kUsageExit;
    }
    for (const std::string& line : merged->lines) std::printf("%s\n", printable(line).c_str());
    std::printf("%s\n", merged->summary().c_str());
    return 0;
  }
  // None or more than one folder gets the usage text on standard error, so a script reading
  // standard output sees no stray lines.
  if (folders.size() != 1) {
    std::fputs(kUsage, stderr);
    return kUsageExit;
  }
  // An empty result means that the check could not be made, with the reason in why. A game with
  // faults still gives a report.
  std::optional<zorv::check::Report> report = zorv::check::checkGame(folders[0], &why);
  if (!report) {
    std::fprintf(stderr, "zorvel-check: %s\n", why.c_str());
    return kUsageExit;
  }
  for (const zorv::check::Finding& f : report->findings) {
    const char* severity = f.severity == zorv::check::Severity::Error ? "error" : "warning";
    if (json) {
      // The file name and message are quoted by jsonString, which adds the surrounding quotes
      // itself; that is why the format has none around those two.
      std::printf("{\"file\":%s,\"line\":%d,\"severity\":\"%s\",\"message\":%s}\n", jsonString(f.file).c_str(), f.line,
                  severity, jsonString(f.message).c_str());
    } else {
      std::printf("%s:%d: %s: %s\n", f.file.c_str(), f.line, severity, printable(f.message).c_str());
    }
  }
  const int errors = report->errors(), warnings = report->warnings();
  // In JSON mode standard output must hold nothing but one object a line, so the summary moves to
  // the other stream.
  std::FILE* summary = json ? stderr : stdout;
  std::fprintf(summary, "zorvel-check: %d error%s, %d warning%s, %d label%s", errors, errors == 1 ? "" : "s",
               warnings, warnings == 1 ? "" : "s", report->labels, report->labels == 1 ? "" : "s");
  if (report->unknownLabels > 0) {
    std::fprintf(summary, " (%d reached only through variables, if at all)", report->unknownLabels);
  }
  std::fputs("\n", summary);
  // With 0 errors and 3 warnings the exit code is 0, or 1 under --werror; a single error gives 1
  // either way.
  return errors > 0 || (werror && warnings > 0) ? 1 : 0;
}
