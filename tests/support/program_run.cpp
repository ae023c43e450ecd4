#include "tests/support/program_run.h"

#include <sys/wait.h>

#include <cstdlib>

#include "common/byte_io.h"

namespace zorv::testing {

std::string shellQuoted(std::string_view word) {
  std::string out = "'";
  for (char c : word) {
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

int runCommand(const std::string& command) {
  int status = std::system(command.c_str());
  return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string readText(const std::string& path) {
  auto bytes = readFile(path);
  return bytes ? std::string(bytes->begin(), bytes->end()) : "(cannot read " + path + ")";
}

ProgramRun runEngine(const std::string& scratch, const std::string& arguments) {
  const std::string folder = shellQuoted(scratch);
  const std::string transcript = scratch + "/transcript.txt", err = scratch + "/stderr";
  std::string command = "env XDG_RUNTIME_DIR=" + folder + " XDG_CONFIG_HOME=" + folder + " TMPDIR=" + folder + " " +
                        shellQuoted(ZORV_BINARY_DIR "/engine/zorvel") + " --transcript " + shellQuoted(transcript) + " " +
                        arguments + " 2>" + shellQuoted(err);
  ProgramRun run;
  run.code = runCommand(command);
  run.transcript = readText(transcript);
  run.err = readText(err);
  return run;
}

}  // namespace zorv::testing
