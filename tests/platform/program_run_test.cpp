// The built engine run as a user or an acceptance test runs it: headless, with a transcript.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "common/regular_file.h"
#include "platform/shutdown_signals.h"
#include "tests/support/headless.h"
#include "tests/support/program_run.h"

namespace zorv::platform {
namespace {

using testing::shellQuoted;
using testing::runEngine;

// A game that starts and ends at once, so that stderr holds only what a test looks for.
constexpr const char* kEndingScenario = "*define\ngame\n*start\nend\n";

TEST(ProgramRun, HeadlessEngineEndsWithExitZeroInItsTranscript) {
  testing::TempFolder dir;
  testing::ProgramRun r = runEngine(dir.path(), "--headless --idle-limit 100 " + shellQuoted(dir.path()));
  EXPECT_EQ(r.code, 0) << r.err;
  ASSERT_GE(r.transcript.size(), 7u);
  EXPECT_EQ(r.transcript.substr(r.transcript.size() - 7), "exit\t0\n") << r.transcript;
}

// A later --transcript wins over the one the helper gives; a full disk must not pass for success.
TEST(ProgramRun, ATranscriptThatCannotBeWrittenFailsTheRun) {
  testing::TempFolder dir;
  dir.write("0.txt", kEndingScenario);
  testing::ProgramRun r = runEngine(dir.path(), "--idle-limit 100 --transcript /dev/full " + shellQuoted(dir.path()));
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "cannot write the transcript /dev/full: No space left on device\n");
}

// Without a runtime folder of the user's own, the window's lock goes into the shared temporary
// folder, where another user may have made its folder first: that must be refused, not used (the
// engine then goes on without the check). A headless run takes no such lock at all.
TEST(ProgramRun, ALockFolderOfAnotherUserIsRefusedAndAHeadlessRunNeedsNone) {
  testing::TempFolder dir;
  dir.write("0.txt", kEndingScenario);
  const std::string folder = dir / ("zorvel-" + std::to_string(::getuid()));
  std::string reason = "the folder belongs to another user";
  if (::mkdir(folder.c_str(), 0700) != 0 || ::chown(folder.c_str(), 4242, 4242) != 0) {
    ::chmod(folder.c_str(), 0777);  // not root: a folder open to all stands for it
    reason = "the folder is open to other users";
  }
  {
    testing::ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt), temp("TMPDIR", dir.path());
    std::string why;
    EXPECT_FALSE(InstanceLock::acquire("MutexDesu2", &why));
    EXPECT_EQ(why, "cannot create the lock file in " + folder + ": " + reason);
  }
  const std::string transcript = dir / "transcript.txt", err = dir / "stderr";
  const std::string command = "env -u XDG_RUNTIME_DIR TMPDIR=" + shellQuoted(dir.path()) + " XDG_CONFIG_HOME=" +
                              shellQuoted(dir.path()) + " " + shellQuoted(ZORV_BINARY_DIR "/engine/zorvel") +
                              " --idle-limit 100 --transcript " + shellQuoted(transcript) + " " +
                              shellQuoted(dir.path()) + " 2>" + shellQuoted(err);
  EXPECT_EQ(testing::runCommand(command), 0);
  EXPECT_EQ(testing::readText(err), "");
  EXPECT_EQ(testing::readText(transcript).find("起動エラー"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_empty(folder)) << "nothing made in it";
}

// Every run holds its game folder: a second run of the same game, headless too, is the second copy
// and ends with the box; a run of another game goes on beside it, whatever holds the window's lock.
TEST(ProgramRun, TwoRunsNeverShareOneGameFolder) {
  testing::TempFolder a, b;
  a.write("0.txt", kEndingScenario);
  b.write("0.txt", kEndingScenario);
  // The window's lock in a runtime folder of this test's own: the user's is shared with every other
  // windowed run on the machine, which may hold it.
  testing::TempFolder runtimeDir("runtime");
  testing::ScopedEnv runtime("XDG_RUNTIME_DIR", runtimeDir.path());
  auto window = InstanceLock::acquire("MutexDesu2");
  auto held = InstanceLock::acquireFolder(a.path());
  ASSERT_TRUE(window && held);
  EXPECT_FALSE(InstanceLock::acquireFolder(a.path()));
  testing::ProgramRun second = runEngine(a.path(), "--headless --idle-limit 100 " + shellQuoted(a.path()));
  EXPECT_EQ(second.code, 0) << second.err;
  EXPECT_NE(second.transcript.find("msgbox\t起動エラー\t同時に二つ実行しないでください\n"), std::string::npos)
      << second.transcript;
  testing::ProgramRun other = runEngine(b.path(), "--headless --idle-limit 100 " + shellQuoted(b.path()));
  EXPECT_EQ(other.code, 0) << other.err;
  EXPECT_EQ(other.transcript.find("msgbox"), std::string::npos) << other.transcript;
  held.reset();
  testing::ProgramRun after = runEngine(a.path(), "--headless --idle-limit 100 " + shellQuoted(a.path()));
  EXPECT_EQ(after.transcript.find("msgbox"), std::string::npos) << "the lock ends with its holder";
}

// What a file manager passes when the reader opens a game's file: the folder holding it is the game.
TEST(ProgramRun, AFileOfAGameRunsThatGame) {
  testing::TempFolder dir;
  dir.write("0.txt", "*define\ngame\n*start\nmesbox \"here\",\"t\"\nend\n");
  for (const std::string& given : {dir / "0.txt", dir.path() + "/"}) {
    SCOPED_TRACE(given);
    testing::ProgramRun r = runEngine(dir.path(), "--headless --idle-limit 100 " + shellQuoted(given));
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.transcript.find("msgbox\tt\there\n"), std::string::npos) << r.transcript;
  }
}

TEST(ProgramRun, AFolderWithoutAScenarioSaysSoAndNamesTheFilesLookedFor) {
  testing::TempFolder dir;
  dir.write("readme.txt", "no scenario here\n");
  testing::ProgramRun r = runEngine(dir.path(), "--headless --idle-limit 100 " + shellQuoted(dir.path()));
  EXPECT_EQ(r.code, 0) << r.err;
  const std::string message = "シナリオがありません。フォルダ " + dir.path() +
                              " には、0.txtから99.txtまでのファイルも、zorv_sec.datもzorvmain.datもありません。";
  const std::string title = "エラー";
  EXPECT_NE(r.transcript.find("msgbox\t" + title + "\t" + message + "\nanswer\tok\n"), std::string::npos)
      << r.transcript;
  // The box's one line on stderr: the message without any file and line of a scenario.
  EXPECT_NE(r.err.find("zorvel: " + title + ": " + message + "\n"), std::string::npos) << r.err;
  EXPECT_EQ(r.transcript.find("line:"), std::string::npos);
}

// A folder that holds no game gets nothing of ours (no envdata, no saves), whether it was given or is
// the current folder of a run given none (a desktop menu's run in the home folder).
TEST(ProgramRun, NothingIsWrittenIntoAFolderWithoutAGame) {
  testing::TempFolder home, scratch;
  home.write("notes.txt", "not a game\n");
  const std::string env = "env XDG_RUNTIME_DIR=" + shellQuoted(scratch.path()) + " XDG_CONFIG_HOME=" +
                          shellQuoted(scratch.path()) + " XDG_DATA_HOME=" + shellQuoted(scratch.path()) +
                          " TMPDIR=" + shellQuoted(scratch.path()) + " ";
  const std::string engine = shellQuoted(ZORV_BINARY_DIR "/engine/zorvel") + " --headless --idle-limit 100 ";
  EXPECT_EQ(testing::runCommand(env + engine + shellQuoted(home.path()) + " 2>/dev/null"), 0);
  EXPECT_EQ(testing::runCommand("cd " + shellQuoted(home.path()) + " && " + env + engine + " 2>/dev/null"), 0);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(home.path())) names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"notes.txt"});
}

TEST(ProgramRun, ABadTapeStopsTheStartWithTheFileAndLine) {
  testing::TempFolder dir;
  dir.write("bad.tape", "sleep 10\nclick 700 5\n");
  testing::ProgramRun r = runEngine(dir.path(), "--tape " + shellQuoted(dir / "bad.tape"));
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "zorvel: " + (dir / "bad.tape") + ":2: click: x 700 is outside 0..639\n");
}

// A tape that is a device, a FIFO or too large stops the start at once, said like an unreadable one.
TEST(ProgramRun, ATapeThatIsNoTapeFileStopsTheStart) {
  testing::TempFolder dir;
  dir.makeFifo("fifo.tape");
  dir.makeSparse("big.tape", kTapeFileLimit + 1, "sleep 10\n");
  struct Case {
    std::string tape;
    const char* reason;
  } cases[] = {
      {"/dev/zero", "not a regular file"},
      {dir / "fifo.tape", "not a regular file"},
      {dir / "big.tape", "larger than 16777216 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tape);
    testing::ProgramRun r = runEngine(dir.path(), "--tape " + shellQuoted(c.tape));
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "zorvel: cannot read the tape " + c.tape + ": " + c.reason + "\n");
  }
}

bool hasTemporaryFolder(const std::string& dir, std::string_view prefix) {
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().filename().string().starts_with(prefix)) return true;
  return false;
}

// The signals that ask a program to end take the shutdown of a destroyed window, in both programs:
// the files written at exit are written, the temporary folder goes, the transcript names the signal
// and the exit code is 0. The run waits (for ever, but for the signal) while the signal comes.
TEST(ProgramRun, SignalsEndThroughTheShutdown) {
  // A timed wait that lasts long in real time too: each empty poll moves the virtual clock 1 ms.
  // The engine's game keeps global variables, so the shutdown writes them beside the settings.
  const std::string waiting =
      "*define\nglobalon\ngame\n*start\nmov %200,7\ncaption \"ready\"\nwaittimer 999999999\nend\n";
  const std::string forever = " --idle-limit 999999999 ";
  struct Case {
    const char* program;
    int sig;
    const char* name;
  } cases[] = {
      {"/engine/zorvel", SIGTERM, "SIGTERM"},
      {"/engine/zorvel", SIGINT, "SIGINT"},
      {"/engine/zorvel", SIGHUP, "SIGHUP"},
      {"/player/player640", SIGTERM, "SIGTERM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.name);
    testing::TempFolder dir;
    dir.write("game/0.txt", waiting);
    const bool engine = std::string_view(c.program) == "/engine/zorvel";
    testing::ProgramRun r = testing::runSignalled(ZORV_BINARY_DIR + std::string(c.program), dir.path(),
                                                  forever + shellQuoted(dir / "game"), engine ? "title\tready" : "title\tplay",
                                                  {c.sig});
    EXPECT_EQ(r.code, 0) << r.err;
    const std::string end = "signal\t" + std::string(c.name) + "\nexit\t0\n";
    ASSERT_GE(r.transcript.size(), end.size()) << r.transcript;
    EXPECT_EQ(r.transcript.substr(r.transcript.size() - end.size()), end) << r.transcript;
    if (!engine) continue;
    EXPECT_FALSE(hasTemporaryFolder(dir.path(), "Zorv-")) << "the temporary folder is left";
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "game/envdata")) << "the settings are not written";
    EXPECT_EQ(testing::readText(dir / "game/gloval.sav").substr(0, 4), std::string("\x07\x00\x00\x00", 4))
        << "the global variables are not written";
  }
}

// A failed allocation ends in the error box and the shutdown, not in std::terminate.
TEST(ProgramRun, RunningOutOfMemoryEndsThroughTheErrorBox) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator reserves more address space than the limit this test sets";
#endif
  testing::TempFolder dir;
  // The string doubles until it no longer fits in the address space the shell leaves the program.
  dir.write("game/0.txt", "*define\ngame\n*start\nmov $1, \"0123456789\"\n*loop\nadd $1, $1\ngoto *loop\n");
  const std::string command = "ulimit -v 800000 && exec env XDG_RUNTIME_DIR=" + shellQuoted(dir.path()) +
                              " TMPDIR=" + shellQuoted(dir.path()) + " " + shellQuoted(ZORV_BINARY_DIR "/engine/zorvel") +
                              " --idle-limit 100 --transcript " + shellQuoted(dir / "t.txt") + " " +
                              shellQuoted(dir / "game") + " 2>/dev/null";
  EXPECT_EQ(testing::runCommand("/bin/sh -c " + shellQuoted(command)), 1);
  const std::string transcript = testing::readText(dir / "t.txt");
  EXPECT_NE(transcript.find("msgbox\tエラー\tメモリが不足しました。\\n"), std::string::npos) << transcript;
  EXPECT_TRUE(transcript.ends_with("answer\tok\nexit\t1\n")) << transcript;
  EXPECT_FALSE(hasTemporaryFolder(dir.path(), "Zorv-")) << "the shutdown did not run";
}

// A program stuck where it does not look at its queue is ended at once by the second signal; the
// first is only noted. (A child process that never looks stands in for one.)
TEST(ProgramRun, ASecondSignalEndsAtOnce) {
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    installShutdownSignals();
    ::raise(SIGTERM);
    if (takeShutdownSignal() == nullptr) ::_exit(1);
    ::raise(SIGTERM);
    ::_exit(2);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
}

}  // namespace
}  // namespace zorv::platform
