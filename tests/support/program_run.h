// The built programs run as a user runs them: a shell command line, its exit code and what it wrote.
#pragma once

#include <string>
#include <string_view>

namespace zorv::testing {

// A word for the shell: in single quotes, any quote inside it kept.
std::string shellQuoted(std::string_view word);

// A shell command's exit code; -1 when it did not exit normally.
int runCommand(const std::string& command);

// A file's bytes as text; "(cannot read PATH)" when it cannot be read, so that two missing files never
// compare equal.
std::string readText(const std::string& path);

struct ProgramRun {
  int code = -1;
  std::string transcript;  // what --transcript wrote
  std::string err;         // the program's stderr
};

// Runs the built engine with these arguments (quoted as the shell needs them) and --transcript
// `scratch`/transcript.txt, its stderr going to `scratch`/stderr. Its runtime, configuration and
// temporary folders are `scratch` too, so that runs side by side never meet each other's instance lock,
// settings or temporary files.
ProgramRun runEngine(const std::string& scratch, const std::string& arguments);

}  // namespace zorv::testing
