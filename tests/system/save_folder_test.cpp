// Where the saved games and the settings files go: the game folder, or, when it cannot be written, the
// data folder, from which the next run reads them again; and a save that fails or is killed part-way
// leaving the previous file whole.
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "common/byte_io.h"
#include "engine/system/save_folder.h"
#include "engine/system/save_slots.h"
#include "platform/services.h"
#include "tests/support/game_folder.h"
#include "tests/support/script_harness.h"

namespace zorv::testing {
namespace {

namespace fs = std::filesystem;
using namespace engine;

// The test runs as a user who may not write the game folder: as root, permissions bind nobody, so the
// effective user becomes "nobody" meanwhile.
class NotTheOwner {
 public:
  NotTheOwner() {
    if (::geteuid() != 0) return;
    EXPECT_EQ(::setegid(65534), 0);
    EXPECT_EQ(::seteuid(65534), 0);
    dropped_ = true;
  }
  ~NotTheOwner() {
    if (!dropped_) return;
    EXPECT_EQ(::seteuid(0), 0);
    EXPECT_EQ(::setegid(0), 0);
  }

 private:
  bool dropped_ = false;
};

std::vector<uint8_t> bytesOf(const std::string& path) { return readFile(path).value_or(std::vector<uint8_t>{}); }

TEST(SaveFolder, AReadOnlyGameKeepsItsFilesInTheDataFolderAcrossRuns) {
  TempFolder data("data");
  fs::permissions(data.path(), fs::perms::all);
  GameFolder game;
  ScopedEnv xdg("XDG_DATA_HOME", data.path());  // in place of the game folder's own
  // The folder around the game is the test's own; others may pass through it.
  fs::permissions(fs::path(game.path()).parent_path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  fs::permissions(game.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  const std::string folder = fallbackFolder().value_or("");
  EXPECT_EQ(folder.rfind(data.path() + "/zorvel/game-", 0), 0u) << folder;
  EXPECT_EQ(folder.size(), data.path().size() + std::string("/zorvel/game-").size() + 8);
  {
    NotTheOwner user;
    ::testing::internal::CaptureStderr();
    {
      ScriptHarness h;
      Outcome o = h.run("*define\nglobalon\ngame\n*start\nmov %0,5\nmov %200,9\n\x82\xa0@\nend\n");
      ASSERT_EQ(o.title + o.message, "");
      o = h.attempt([&] { EXPECT_TRUE(writeSlot(h.engine(), 1)); });
      EXPECT_EQ(o.boxes, 0);
    }
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(fs::exists(game.path() + "/save1.dat"));
    EXPECT_FALSE(fs::exists(game.path() + "/gloval.sav"));
    for (const char* name : {"save1.dat", "gloval.sav", "envdata", "save1.places"})
      EXPECT_TRUE(fs::exists(folder + "/" + name)) << name;
    // The next run's scenario is another one, in which the saved line is not: without the places kept
    // beside the save, the save loads at its offset as it always did.
    fs::remove(folder + "/save1.places");
    // Said once, naming the folder, for all the files of the run.
    const std::string line = "saved games and settings go to " + folder;
    ASSERT_NE(told.find(line), std::string::npos) << told;
    EXPECT_EQ(told.find(line, told.find(line) + 1), std::string::npos) << told;

    ScriptHarness again;
    again.load("*define\ngame\n*start\nend\n");
    runHooks(again.engine(), again.engine().hooks.readGlobals);  // as the start-up sequence does
    Outcome o = again.run();
    ASSERT_EQ(o.title + o.message, "");
    EXPECT_EQ(again.num(200), 9);
    o = again.attempt([&] { EXPECT_TRUE(readSlot(again.engine(), 1)); });
    EXPECT_EQ(o.title + o.message, "");
    EXPECT_EQ(again.num(0), 5);
  }
  fs::permissions(game.path(), fs::perms::owner_all);
}

// Without HOME the data folder is the one the password database gives this user, never one under the
// shared temporary folder (where another user could have planted a save). A user the database does
// not know has none: the read-only game's saves are refused with the reason, said once, and nothing is
// made anywhere else.
TEST(SaveFolder, WithoutHomeNoSharedFolderStandsIn) {
  ScopedEnv home("HOME", std::nullopt);
  GameFolder game;
  ScopedEnv data("XDG_DATA_HOME", "relative/data");  // in place of the game folder's own
  ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);  // the game folder's own, for its tests
  const struct passwd* user = ::getpwuid(::getuid());
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(fallbackFolder().value_or("").rfind(std::string(user->pw_dir) + "/.local/share/zorvel/", 0), 0u)
      << fallbackFolder().value_or("(none)");
  if (::geteuid() != 0) return;  // only root can become a user the database does not know

  fs::permissions(fs::path(game.path()).parent_path(), fs::perms::owner_all | fs::perms::others_exec);
  fs::permissions(game.path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  ScriptHarness h;
  h.run("*define\ngame\n*start\nmov %0,5\n\x82\xa0@\nend\n");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Each fault its own bit of the exit code.
    constexpr uid_t kUnknown = 54321;
    if (::setresgid(kUnknown, kUnknown, kUnknown) != 0 || ::setresuid(kUnknown, kUnknown, kUnknown) != 0) ::_exit(64);
    int faults = 0;
    if (fallbackFolder()) faults |= 1;
    if (!platform::configFolder().empty()) faults |= 2;
    ::testing::internal::CaptureStderr();
    Outcome o = h.attempt([&] {
      if (writeSlot(h.engine(), 1)) faults |= 4;
      writeOwnFile(h.engine(), "gloval.sav", std::vector<uint8_t>(4), nullptr);
    });
    const std::string told = ::testing::internal::GetCapturedStderr();
    if (o.message.find("there is no home folder") == std::string::npos) faults |= 8;
    if (told.find("has no home folder") == std::string::npos || told.find("zorvel:", 1) != std::string::npos)
      faults |= 16;
    ::_exit(faults);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: a fallback folder, 2: a configuration folder, 4: saved, 8: the box "
                                       "gives no reason, 16: not said once";
  EXPECT_FALSE(fs::exists(game.path() + "/save1.dat"));
  fs::permissions(fs::path(game.path()).parent_path(), fs::perms::owner_all);
}

// A save in a child process that may write only a few bytes per file: killed part-way through the
// write (the signal for an oversized file), or told the write failed (the signal ignored, like a full
// disk). Either way the save of before stays as it was, and no temporary file is left behind.
TEST(SaveFolder, AKilledOrFailedSaveLeavesTheOldSaveWhole) {
  GameFolder game;
  ScriptHarness h;
  std::string grow;
  for (int i = 0; i < 15; ++i) grow += "add $0,\"" + std::string(200, 'x') + "\"\n";
  h.run("*define\ngame\n*start\n" + grow + "\x82\xa0@\nend\n");
  const std::string path = game.path() + "/save1.dat";
  ASSERT_TRUE(writeSlot(h.engine(), 1));
  const std::vector<uint8_t> before = bytesOf(path);
  h.engine().script.vars.setStr(0, std::string(9000, 'y'));
  takeSnapshot(h.engine());

  for (bool kill : {true, false}) {
    SCOPED_TRACE(kill ? "killed" : "failed");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const struct rlimit small{4096, 4096};
      ::setrlimit(RLIMIT_FSIZE, &small);
      ::signal(SIGXFSZ, kill ? SIG_DFL : SIG_IGN);
      ::_exit(writeSlot(h.engine(), 1) ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (kill) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << status;
    }
    EXPECT_EQ(bytesOf(path), before);
    // The failed write left nothing; the killed one may leave its hidden temporary file, never the slot.
    for (const auto& entry : fs::directory_iterator(game.path())) {
      if (entry.path().filename().string().find("save1.dat.") == std::string::npos) continue;
      EXPECT_TRUE(kill) << entry.path();
      fs::remove(entry.path());
    }
  }
  // And the old save still loads.
  Outcome o = h.attempt([&] { EXPECT_TRUE(readSlot(h.engine(), 1)); });
  EXPECT_EQ(o.title + o.message, "");
  EXPECT_EQ(h.str(0), std::string(3000, 'x'));
}

// Follows a child stopped at its start through its system calls and kills it as it is about to rename
// a file; whether that moment came.
bool killAtRename(pid_t child) {
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) return false;
  ::ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
  int pass = 0;
  for (;;) {
    if (::ptrace(PTRACE_SYSCALL, child, nullptr, pass) != 0) return false;
    pass = 0;
    if (::waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) return false;
    if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
      pass = WSTOPSIG(status) == SIGSTOP ? 0 : WSTOPSIG(status);
      continue;
    }
    struct __ptrace_syscall_info info{};
    if (::ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof info, &info) <= 0) return false;
    if (info.op != PTRACE_SYSCALL_INFO_ENTRY) continue;
    const auto nr = static_cast<long>(info.entry.nr);
    bool rename = nr == SYS_renameat2;
#ifdef SYS_renameat
    rename = rename || nr == SYS_renameat;
#endif
#ifdef SYS_rename
    rename = rename || nr == SYS_rename;
#endif
    if (!rename) continue;
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }
}

// Stopped between writing the new file and putting it in place of the old one: the old save is still
// the slot's, and the new one lies complete beside it under its temporary name.
TEST(SaveFolder, AKillBetweenTheWriteAndTheRenameLeavesTheOldSave) {
  GameFolder game;
  ScriptHarness h;
  h.run("*define\ngame\n*start\nmov $0,\"old\"\n\x82\xa0@\nend\n");
  const std::string path = game.path() + "/save1.dat";
  ASSERT_TRUE(writeSlot(h.engine(), 1));
  const std::vector<uint8_t> before = bytesOf(path);
  h.engine().script.vars.setStr(0, "new");
  takeSnapshot(h.engine());
  const std::vector<uint8_t> after = savedGameBytes(h.engine());
  ASSERT_NE(after, before);

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    ::raise(SIGSTOP);
    ::_exit(writeSlot(h.engine(), 1) ? 0 : 3);
  }
  ASSERT_TRUE(killAtRename(child));
  EXPECT_EQ(bytesOf(path), before);
  int temporaries = 0;
  for (const auto& entry : fs::directory_iterator(game.path()))
    if (entry.path().filename().string().starts_with(".save1.dat.")) {
      ++temporaries;
      EXPECT_EQ(bytesOf(entry.path()), after);
    }
  EXPECT_EQ(temporaries, 1);
  Outcome o = h.attempt([&] { EXPECT_TRUE(readSlot(h.engine(), 1)); });
  EXPECT_EQ(o.title + o.message, "");
  EXPECT_EQ(h.str(0), "old");

  // The next save of that slot takes away what killed writes of it left, and nothing else: names
  // that only look alike, other files' temporaries, and anything that is not a plain file stay.
  game.write(".save1.dat.00000000deadbeef.part", "older");
  const std::vector<std::string> kept = {".save1.dat.0123456789ABCDEF.part", ".save1.dat.0123.part",
                                         ".save10.dat.0123456789abcdef.part", "save1.dat.0123456789abcdef.part",
                                         ".save1.dat.0123456789abcdef.tmp", ".gloval.sav.0123456789abcdef.part"};
  for (const std::string& name : kept) game.write(name, "x");
  fs::create_directory(game.path() + "/.save1.dat.fedcba9876543210.part");
  fs::create_symlink("save1.dat", game.path() + "/.save1.dat.1111111111111111.part");
  ASSERT_TRUE(writeSlot(h.engine(), 1));
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(game.path()))
    if (entry.path().filename().string().find(".part") != std::string::npos || entry.path().extension() == ".tmp")
      left.push_back(entry.path().filename().string());
  std::vector<std::string> want = kept;
  want.push_back(".save1.dat.fedcba9876543210.part");
  want.push_back(".save1.dat.1111111111111111.part");
  std::sort(left.begin(), left.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(left, want);
  EXPECT_EQ(bytesOf(path), savedGameBytes(h.engine()));
}

TEST(SaveFolder, ASlotThatCannotBeWrittenSaysSoAndTheGameGoesOn) {
  GameFolder game;
  fs::create_directory(game.path() + "/save2.dat");  // a folder where the file should go
  ScriptHarness h;
  h.run("*define\ngame\n*start\n\x82\xa0@\nend\n");
  bool written = true;
  Outcome o = h.attempt([&] { written = writeSlot(h.engine(), 2); });
  EXPECT_FALSE(written);
  EXPECT_FALSE(o.ended);
  EXPECT_EQ(o.title, "エラー");
  EXPECT_NE(o.message.find("セーブファイルsave2.datを書き込めませんでした："), std::string::npos) << o.message;
  EXPECT_EQ(h.lines("save").size(), 1u);
}

}  // namespace
}  // namespace zorv::testing
