/*
 * Runs built programs through the shell and gathers their exit code, transcript and stderr.
 * `commandLine` sends all output and private folders to one scratch folder, and `finished` reads
 * the two files back after the run. `runEngine` simply waits for the end, while `runSignalled`
 * forks so that it can watch the transcript and send signals meanwhile.
 */
#include "tests/support/program_run.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "common/byte_io.h"

namespace zorv::testing {

// Nothing can be escaped inside single quotes, so a quote closes the word, adds an escaped quote
// and opens it again: it's becomes 'it'\''s'.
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

std::string markerLibrary() { return readText(ZORV_BINARY_DIR "/tests/support/marker.so"); }

namespace {

// `arguments` goes in unquoted so that the shell splits it into words; the caller quotes what
// needs it.
std::string commandLine(const std::string& program, const std::string& scratch, const std::string& arguments) {
  const std::string folder = shellQuoted(scratch);
  return "env XDG_RUNTIME_DIR=" + folder + " XDG_CONFIG_HOME=" + folder + " XDG_DATA_HOME=" + folder + " TMPDIR=" + folder + " " +
         shellQuoted(program) + " --transcript " + shellQuoted(scratch + "/transcript.txt") + " " + arguments + " 2>" +
         shellQuoted(scratch + "/stderr");
}

ProgramRun finished(const std::string& scratch, int code) {
  ProgramRun run;
  run.code = code;
  run.transcript = readText(scratch + "/transcript.txt");
  run.err = readText(scratch + "/stderr");
  return run;
}

}  // namespace

ProgramRun runEngine(const std::string& scratch, const std::string& arguments, const std::string& before) {
  const std::string command = commandLine(ZORV_BINARY_DIR "/engine/zorvel", scratch, arguments);
  // With ";" the engine starts even if `before` fails, and in the same shell, so it inherits
  // limits set there.
  return finished(scratch, runCommand(before.empty() ? command : before + "; " + command));
}

ProgramRun runSignalled(const std::string& program, const std::string& scratch, const std::string& arguments,
                        std::string_view ready, std::initializer_list<int> signals, std::string_view taken) {
  // "exec" all the way down, so that the process signalled is the program itself.
  const std::string command = "exec " + commandLine(program, scratch, arguments);
  // The child turns into the shell. If that fails it leaves with `_exit`, which runs none of the
  // exit handlers copied from the test process.
  pid_t pid = ::fork();
  if (pid == 0) {
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  if (pid < 0) return finished(scratch, -1);
  using Clock = std::chrono::steady_clock;
  // One deadline covers the wait for `ready`, the signals and the wait for the end.
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  int status = 0;
  bool ended = false;
  while (!ended && Clock::now() < deadline &&
         readText(scratch + "/transcript.txt").find(ready) == std::string::npos) {
    // With WNOHANG, `waitpid` gives 0 while the program runs and its pid once it has ended, which
    // also fills `status`.
    ended = ::waitpid(pid, &status, WNOHANG) == pid;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const auto readyAt = Clock::now();
  // A signal sent while the same one still waits to be delivered merges with it: a pause between.
  bool first = true;
  for (int sig : signals) {
    if (!first) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    first = false;
    // Once the child has been reaped its pid may belong to another process, so it must be neither
    // waited for nor signalled again.
    ended = ended || ::waitpid(pid, &status, WNOHANG) == pid;
    if (ended) break;
    ::kill(pid, sig);
  }
  // The maximum stands for "not seen yet".
  auto takenAt = Clock::time_point::max();
  while (!ended && Clock::now() < deadline) {
    if (!taken.empty() && takenAt == Clock::time_point::max() &&
        readText(scratch + "/transcript.txt").find(taken) != std::string::npos)
      takenAt = Clock::now();
    ended = ::waitpid(pid, &status, WNOHANG) == pid;
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // Without a sighting of `taken`, the time runs to the program's end.
  if (takenAt == Clock::time_point::max()) takenAt = Clock::now();
  if (!ended) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    // `msAfterReady` keeps its -1 here.
    return finished(scratch, -1);
  }
  ProgramRun run = finished(scratch, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  run.msAfterReady = std::chrono::duration_cast<std::chrono::milliseconds>(takenAt - readyAt).count();
  return run;
}

}  // namespace zorv::testing
