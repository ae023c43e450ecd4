// The run's temporary folder: its own folder, held while the run lives; what killed runs left is
// removed at the next start, never what a live run holds.
#include "platform/temp_folder.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "tests/support/scratch.h"

namespace zorv::platform {
namespace {

namespace fs = std::filesystem;

std::set<std::string> entries(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& f : fs::directory_iterator(folder)) names.insert(f.path().filename().string());
  return names;
}

std::string leaf(const std::string& runFolder) { return fs::path(runFolder).parent_path().filename().string(); }

TEST(RunFolder, AKilledRunsFolderGoesAtTheNextStartALiveOneStays) {
  testing::TempFolder scratch("runs");
  testing::ScopedEnv tmp("TMPDIR", scratch.path());
  const std::string top = scratch.path() + "/Zorv-" + std::to_string(::getuid());

  // A run killed with its copies still in the folder.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::unique_ptr<RunFolder> f = RunFolder::make("Zorv-");
    if (f) std::ofstream(f->path() + "huge.bmp") << std::string(4096, 'x');
    ::kill(::getpid(), SIGKILL);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  const std::set<std::string> killed = entries(top);
  ASSERT_EQ(killed.size(), 2u);  // the folder and its lock

  // A live run's folder (a lock is held per open file, so this process's own holds as another's).
  std::unique_ptr<RunFolder> live = RunFolder::make("Zorv-");
  ASSERT_TRUE(live);
  EXPECT_EQ(entries(top).size(), 2u) << "the killed run's folder is gone";
  for (const std::string& name : killed) EXPECT_FALSE(fs::exists(top + "/" + name)) << name;
  std::ofstream(live->path() + "in-use.wav") << "RIFF";

  // A folder without its lock yet is a run about to take it.
  fs::create_directory(top + "/run-starting");
  std::unique_ptr<RunFolder> next = RunFolder::make("Zorv-");
  ASSERT_TRUE(next);
  EXPECT_TRUE(fs::exists(live->path() + "in-use.wav"));
  EXPECT_TRUE(fs::exists(top + "/run-starting"));
  EXPECT_EQ(entries(top), (std::set<std::string>{leaf(live->path()), leaf(live->path()) + ".lock",
                                                 leaf(next->path()), leaf(next->path()) + ".lock", "run-starting"}));

  // The end of a run removes its folder and lock once they are empty; files left in one stay until
  // the next start. A folder that never got its lock goes once it is old.
  removeTempFolder(next->path());
  EXPECT_FALSE(fs::exists(next->path()));
  EXPECT_FALSE(fs::exists(top + "/" + leaf(next->path()) + ".lock"));
  const std::string leftBehind = live->path();
  removeTempFolder(leftBehind);
  EXPECT_TRUE(fs::exists(leftBehind + "in-use.wav"));
  live.reset();
  fs::last_write_time(top + "/run-starting", fs::file_time_type::clock::now() - std::chrono::minutes(2));
  next = RunFolder::make("Zorv-");
  ASSERT_TRUE(next);
  EXPECT_EQ(entries(top), (std::set<std::string>{leaf(next->path()), leaf(next->path()) + ".lock"}));
}

}  // namespace
}  // namespace zorv::platform
