// The built programs run as a user runs them: a shell command line, its exit code and what it wrote.
#pragma once

#include <cstdint>
#include <initializer_list>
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

// The bytes of the marker library: a shared object whose constructor writes "zorv-marker" into the
// current folder when anything loads it.
std::string markerLibrary();

struct ProgramRun {
  int code = -1;
  std::string transcript;  // what --transcript wrote
  std::string err;         // the program's stderr
  // runSignalled: from the moment `ready` was seen until `taken` was (or the end, without one).
  int64_t msAfterReady = -1;
};

// Runs the built engine with these arguments (quoted as the shell needs them) and --transcript
// `scratch`/transcript.txt, its stderr going to `scratch`/stderr. Its runtime, configuration and
// temporary folders are `scratch` too, so that runs side by side never meet each other's instance lock,
// settings or temporary files.
// `before` is a shell command run first in the same shell ("ulimit -f 12", "unset HOME"), whose
// limits and environment the engine inherits.
ProgramRun runEngine(const std::string& scratch, const std::string& arguments, const std::string& before = "");

// Starts a built program (a path below the build folder) as runEngine starts the engine, waits until
// its transcript holds `ready`, then sends it `signals` one after the other (100 ms apart) and waits
// for its end, noting when its transcript holds `taken` (the line that shows the program took what
// was sent, before the shutdown's own work). The code is -1 when it did not end by itself within 30
// seconds of the start (it is killed then).
ProgramRun runSignalled(const std::string& program, const std::string& scratch, const std::string& arguments,
                        std::string_view ready, std::initializer_list<int> signals, std::string_view taken = {});

}  // namespace zorv::testing
