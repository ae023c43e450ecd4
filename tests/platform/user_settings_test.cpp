/*
 * Checks settings stored as name=value lines, first as plain text, then on disk. The file cases
 * point XDG_CONFIG_HOME at a temporary folder before their first read or write, so
 * writeUserSetting and readUserSetting work on zorvel/zorvel.conf in there and not on the user's
 * own settings.
 */
#include "platform/user_settings.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "common/regular_file.h"
#include "tests/support/headless.h"
#include "tests/support/program_run.h"

namespace zorv::platform {
namespace {

TEST(UserSettings, TheFirstLineOfANameWinsAndOnlyItIsReplaced) {
  const std::string text = "# soundfont=/not/this\nscale=whole\nsoundfont=/a.sf2\nsoundfontx=/b\nsoundfont=/c.sf2";
  EXPECT_EQ(settingFromText(text, "soundfont"), "/a.sf2");
  EXPECT_EQ(settingFromText(text, "scale"), "whole");
  // The whole name up to the equals sign must match: three lines begin with "sound", yet none
  // answers to it.
  EXPECT_EQ(settingFromText(text, "sound"), std::nullopt);
  // A name with nothing after the equals sign gives an empty value, distinct from the nullopt of
  // an absent name.
  EXPECT_EQ(settingFromText("scale=", "scale"), "");
  // The last line also gains the line feed that the input lacks.
  EXPECT_EQ(textWithSetting(text, "soundfont", "/d.sf2"),
            "# soundfont=/not/this\nscale=whole\nsoundfont=/d.sf2\nsoundfontx=/b\nsoundfont=/c.sf2\n");
  EXPECT_EQ(textWithSetting("# mine\n", "scale", "fill"), "# mine\nscale=fill\n");
  EXPECT_EQ(textWithSetting("", "scale", "fill"), "scale=fill\n");
}

TEST(UserSettings, KeptInTheConfigFolderWithTheRestOfTheFile) {
  testing::TempFolder dir;
  testing::ScopedEnv config("XDG_CONFIG_HOME", dir.path());
  const std::string path = dir / "zorvel/zorvel.conf";
  EXPECT_EQ(readUserSetting("scale"), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(dir / "zorvel"));  // looking makes no folder
  ASSERT_TRUE(writeUserSetting("scale", "whole"));
  EXPECT_EQ(testing::readText(path), "scale=whole\n");
  dir.write("zorvel/zorvel.conf", "# banks\nsoundfont=/games/bank.sf2\nscale=whole\n");
  ASSERT_TRUE(writeUserSetting("scale", "fill"));
  EXPECT_EQ(testing::readText(path), "# banks\nsoundfont=/games/bank.sf2\nscale=fill\n");
  EXPECT_EQ(readUserSetting("scale"), "fill");
  EXPECT_EQ(readUserSetting("soundfont"), "/games/bank.sf2");
}

// A settings file too large to read, or not a file, is neither replaced nor read; the reason names it.
TEST(UserSettings, AFileThatCannotBeReadIsLeftAlone) {
  testing::TempFolder dir;
  testing::ScopedEnv config("XDG_CONFIG_HOME", dir.path());
  std::filesystem::create_directories(dir / "zorvel");
  // One byte over the limit, with a valid soundfont line, so the nullopt below comes from the size
  // and not from a missing name.
  dir.makeSparse("zorvel/zorvel.conf", kSettingsFileLimit + 1, "soundfont=/games/bank.sf2\n");
  std::string why;
  EXPECT_FALSE(writeUserSetting("scale", "fill", &why));
  EXPECT_NE(why.find(dir / "zorvel/zorvel.conf"), std::string::npos) << why;
  EXPECT_EQ(std::filesystem::file_size(dir / "zorvel/zorvel.conf"), kSettingsFileLimit + 1);
  EXPECT_EQ(readUserSetting("soundfont"), std::nullopt);
  std::filesystem::remove(dir / "zorvel/zorvel.conf");
  // An ordinary open of a FIFO waits for its other end, so both calls must refuse it without
  // blocking.
  dir.makeFifo("zorvel/zorvel.conf");
  EXPECT_FALSE(writeUserSetting("scale", "fill"));
  EXPECT_EQ(readUserSetting("scale"), std::nullopt);
}

}  // namespace
}  // namespace zorv::platform
