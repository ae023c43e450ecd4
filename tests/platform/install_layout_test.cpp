// Where a program finds its plug-ins and data: beside its own folder once installed, in the build
// tree while it is run from there.
#include "common/install_layout.h"

#include <gtest/gtest.h>


namespace zorv {
namespace {

namespace fs = std::filesystem;

TEST(InstallLayout, InstalledProgramsLookBesideTheirFolder) {
  const std::string build = fs::weakly_canonical(ZORV_BINARY_DIR).string();
  struct Case {
    std::string program, plugins, data;
  } cases[] = {
      {"/usr/bin/zorvel", "/usr/lib/zorvel/plugins", "/usr/share/zorvel"},
      {"/home/ann/.local/bin/zorvel", "/home/ann/.local/lib/zorvel/plugins", "/home/ann/.local/share/zorvel"},
      // A folder whose name only starts like the build tree's is not inside it.
      {build + "-copy/bin/zorvel", build + "-copy/lib/zorvel/plugins", build + "-copy/share/zorvel"},
      {build + "/engine/zorvel", build + "/plugins", build + "/data"},
      {build + "/tests/platform/platform_tests", build + "/plugins", build + "/data"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pluginFolderFor(c.program).string(), c.plugins) << c.program;
    EXPECT_EQ(dataFolderFor(c.program).string(), c.data) << c.program;
  }
}

TEST(InstallLayout, ThisTestRunsFromTheBuildTree) {
  ASSERT_FALSE(runningProgram().empty());
  EXPECT_EQ(pluginFolder(), fs::path(ZORV_BINARY_DIR) / "plugins");
  // The build makes the data folder as it is installed: the default settings are there.
  EXPECT_TRUE(fs::is_regular_file(dataFolder() / "zorvel.conf")) << dataFolder();
}

}  // namespace
}  // namespace zorv
