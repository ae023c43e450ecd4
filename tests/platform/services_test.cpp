// Machine services: profile files, the registry store and the single-instance lock, each in a
// scratch folder so no test touches the user's own files.
#include "platform/services.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "common/byte_io.h"
#include "tests/support/headless.h"

namespace zorv::platform {
namespace {

// Drives the profile, registry, folder and lock calls with real paths and compares the results
// with whole file contents or exact error texts. The environment decides where the registry store
// and the locks live, so those tests set the variables through scoped objects before the first
// call, with the scratch folder declared ahead of them. Registry values end up in a profile file
// as well, which is why its tests can read the store back as text. An unreadable file is turned
// into the text <missing>, so a comparison fails with a plain message instead of using an empty
// optional.
std::string fileText(const std::string& path) {
  auto bytes = readFile(path);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<missing>");
}

// Names match without regard to case or surrounding blanks, the first of two equal keys wins, and
// sections of the same name count as one: "late" is found only by going on past [ other ] to the
// second [game].
TEST(Profile, FindsValuesByCaseInsensitiveSectionAndKey) {
  const std::string text =
      "; comment\r\n"
      "top=outside any section\r\n"
      "[Game]\r\n"
      "  Title = \x83\x65\x83\x58\x83\x67  \r\n"
      ";title=commented out\r\n"
      "title=second, not used\r\n"
      "empty=\r\n"
      "noequals\r\n"
      "[ other ]\r\n"
      "title=other\r\n"
      "[game]\r\n"
      "late=in a repeated section\r\n";
  const struct {
    const char* section;
    const char* key;
    // Keeps an empty value apart from an absent one: "empty=" gives an empty string, while
    // "noequals" gives nullopt. An empty section name does not reach "top", which stands before
    // any header.
    std::optional<std::string> value;
  } cases[] = {
      {"game", "title", "\x83\x65\x83\x58\x83\x67"},
      {"GAME", " TITLE ", "\x83\x65\x83\x58\x83\x67"},
      {"Game", "empty", ""},
      {"other", "title", "other"},
      {"game", "late", "in a repeated section"},
      {"game", "noequals", std::nullopt},
      {"game", "missing", std::nullopt},
      {"nosection", "title", std::nullopt},
      {"", "top", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(profileStringFromText(text, c.section, c.key), c.value) << c.section << "/" << c.key;
}

TEST(Profile, WritingChangesOneValueAndKeepsTheRest) {
  testing::TempFolder dir;
  std::string path = dir / "game.ini";
  EXPECT_EQ(readProfileString(path, "a", "b"), std::nullopt);
  ASSERT_TRUE(writeProfileString(path, "Game", "Title", "one"));
  // Writing to a missing file creates it, header first.
  EXPECT_EQ(fileText(path), "[Game]\nTitle=one\n");

  const std::string start = "; keep me\n[Game]\nTitle=one\nSpeed=2\n[Sound]\nWave=1\n";
  ASSERT_TRUE(writeFile(path, std::vector<uint8_t>(start.begin(), start.end())));
  // The written line takes the caller's spelling, TITLE for Title, but the section header keeps
  // the one already in the file.
  ASSERT_TRUE(writeProfileString(path, "game", "TITLE", "two"));      // replaced in place
  // Font must land before [Sound]; put at the end of the file it would be read back as a value of
  // the last section.
  ASSERT_TRUE(writeProfileString(path, "GAME", "Font", "gothic"));    // added at the end of its section
  ASSERT_TRUE(writeProfileString(path, "Sound", "Midi", "0"));        // added to the last section
  ASSERT_TRUE(writeProfileString(path, "Saves", "Last", "3"));        // a new section
  EXPECT_EQ(fileText(path),
            "; keep me\n[Game]\nTITLE=two\nSpeed=2\nFont=gothic\n[Sound]\nWave=1\nMidi=0\n[Saves]\nLast=3\n");
  EXPECT_EQ(readProfileString(path, "game", "title"), "two");
  EXPECT_EQ(readProfileString(path, "saves", "last"), "3");
  // A missing parent folder makes the write fail.
  EXPECT_FALSE(writeProfileString(dir / "no/such/folder.ini", "a", "b", "c"));
}

// A profile too large to be read is not replaced by the one value written: the write is refused and
// the file stays whole.
TEST(Profile, AFileThatCannotBeReadIsNotOverwritten) {
  testing::TempFolder dir;
  // One byte past the limit is enough. The valid text at the start would tempt a reader that takes
  // only a prefix to write back a cut file.
  dir.makeSparse("big.ini", kSettingsFileLimit + 1, "[Game]\nTitle=one\n");
  EXPECT_FALSE(writeProfileString(dir / "big.ini", "Game", "Title", "two"));
  EXPECT_EQ(std::filesystem::file_size(dir / "big.ini"), kSettingsFileLimit + 1);
  // Opening a FIFO for reading normally blocks until a writer comes, so a plain open would hang
  // this test instead of failing it.
  dir.makeFifo("fifo.ini");
  EXPECT_FALSE(writeProfileString(dir / "fifo.ini", "Game", "Title", "two"));
  EXPECT_EQ(readProfileString(dir / "fifo.ini", "Game", "Title"), std::nullopt);
}

TEST(Registry, LivesUnderTheConfigFolder) {
  testing::TempFolder dir;
  testing::ScopedEnv config("XDG_CONFIG_HOME", dir.path());
  EXPECT_EQ(configFolder(), dir / "zorvel");
  EXPECT_EQ(readRegistry("Software\\Maker\\Game", "Path"), std::nullopt);
  ASSERT_TRUE(writeRegistry("Software\\Maker\\Game", "Path", "C:\\games"));
  // Another spelling of the same key joins the existing section instead of starting a second one.
  ASSERT_TRUE(writeRegistry("software\\maker\\game", "Level", "3"));
  EXPECT_EQ(readRegistry("SOFTWARE\\MAKER\\GAME", "path"), "C:\\games");
  EXPECT_EQ(readRegistry("Software\\Maker\\Game", "Level"), "3");
  // The whole key path serves as the section name, and backslashes are stored as they are, without
  // escapes.
  EXPECT_EQ(fileText(dir / "zorvel/registry.ini"), "[Software\\Maker\\Game]\nPath=C:\\games\nLevel=3\n");
}

TEST(Folders, FollowTheEnvironment) {
  testing::TempFolder dir;
  {
    // Trailing slashes are dropped, so that joined paths hold a single one.
    testing::ScopedEnv tmp("TMPDIR", dir.path() + "//");
    EXPECT_EQ(systemTempFolder(), dir.path());
    // Without a runtime folder the temporary one is used, with the user id in the name to keep
    // users who share it apart.
    testing::ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
    EXPECT_EQ(runtimeFolder(), dir.path() + "/zorvel-" + std::to_string(::getuid()));
  }
  testing::ScopedEnv home("XDG_CONFIG_HOME", std::nullopt);
  testing::ScopedEnv homeDir("HOME", dir.path());
  EXPECT_EQ(configFolder(), dir / ".config/zorvel");
  EXPECT_TRUE(makeFolders(dir / "a/b/c"));
  EXPECT_TRUE(makeFolders(dir / "a/b/c")) << "an existing folder is fine";
}

// A home or XDG folder given as a relative path would be taken from the current folder (the game's):
// the password database's home stands in, as it does for an unset HOME.
TEST(Folders, RelativeOrMissingHomesFallBackToThePasswordDatabase) {
  const struct passwd* user = ::getpwuid(::getuid());
  ASSERT_NE(user, nullptr);
  // Copied at once, because getpwuid returns static storage that a later lookup may overwrite.
  const std::string pwHome = user->pw_dir;
  struct Case {
    // Empty counts as unset, and a relative path is passed over for each variable by itself: a
    // relative XDG value still leaves an absolute HOME in use.
    std::optional<std::string> home, xdg;
    // The suffix is added to a home folder only; an absolute XDG value such as /configs is taken
    // as it is.
    std::string folder;
  } cases[] = {
      {std::nullopt, std::nullopt, pwHome + "/.config"},
      {"", "", pwHome + "/.config"},
      {"relative/home", "relative/config", pwHome + "/.config"},
      {"/somewhere", "relative/config", "/somewhere/.config"},
      {std::nullopt, "/configs", "/configs"},
  };
  for (const Case& c : cases) {
    testing::ScopedEnv home("HOME", c.home), xdg("XDG_CONFIG_HOME", c.xdg);
    EXPECT_EQ(userFolder("XDG_CONFIG_HOME", "/.config"), c.folder) << c.home.value_or("(unset)");
  }
}

TEST(InstanceLock, ASecondCopyIsRefusedUntilTheFirstEnds) {
  testing::TempFolder dir;
  testing::ScopedEnv runtime("XDG_RUNTIME_DIR", dir.path());
  std::string why;
  auto first = InstanceLock::acquire("test", &why);
  ASSERT_TRUE(first) << why;
  // The same process asks again and must be refused too. A plain fcntl record lock would be
  // granted here, since those belong to the process.
  EXPECT_FALSE(InstanceLock::acquire("test", &why));
  EXPECT_EQ(why, "another copy holds " + (dir / "zorvel-test.lock"));
  EXPECT_TRUE(InstanceLock::acquire("other")) << "locks of other names are independent";

  // Another process is refused too.
  pid_t child = ::fork();
  // The child reports through its exit status, 1 for refused. Using _exit keeps it from running
  // the exit handlers and flushing the buffers it copied from the parent.
  if (child == 0) ::_exit(InstanceLock::acquire("test") ? 0 : 1);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 1);

  first.reset();
  EXPECT_TRUE(InstanceLock::acquire("test")) << "released when the holder ends";
}

TEST(InstanceLock, TheFallbackFolderMustBeTheUsersAlone) {
  testing::TempFolder dir;
  testing::ScopedEnv tmp("TMPDIR", dir.path());
  testing::ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
  const std::string folder = dir / ("zorvel-" + std::to_string(::getuid()));
  std::string why;
  {
    // Held in its own block so that the lock is gone before the folder is removed.
    auto lock = InstanceLock::acquire("test", &why);
    ASSERT_TRUE(lock) << "made when missing: " << why;
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    // The mask leaves out the file type bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
  }
  std::filesystem::remove_all(folder);

  // The link's target has the right owner and mode, so the link itself is the only ground for
  // refusal.
  std::filesystem::create_directory(dir / "planted");
  ::chmod((dir / "planted").c_str(), 0700);
  // Each plant says whether it could be made: only root can give a folder to another user, and as
  // another user the link and the mode stand for that case.
  const struct {
    const char* what;
    std::function<bool()> plant;
    const char* reason;
  } cases[] = {
      {"a link", [&] { return ::symlink((dir / "planted").c_str(), folder.c_str()) == 0; },
       "the folder is a symbolic link"},
      {"a wrong mode", [&] { return ::mkdir(folder.c_str(), 0700) == 0 && ::chmod(folder.c_str(), 0755) == 0; },
       "the folder is open to other users"},
      {"another owner", [&] { return ::mkdir(folder.c_str(), 0700) == 0 && ::chown(folder.c_str(), 4242, 4242) == 0; },
       "the folder belongs to another user"},
  };
  for (const auto& c : cases) {
    if (c.plant()) {
      EXPECT_FALSE(InstanceLock::acquire("test", &why)) << c.what;
      EXPECT_EQ(why, "cannot create the lock file in " + folder + ": " + c.reason);
    }
    // Runs even if a plant failed halfway, as when mkdir works and chown does not. On a link
    // remove_all deletes the link and not its target, so the check after the loop can still look
    // inside "planted".
    std::filesystem::remove_all(folder);
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "planted/zorvel-test.lock")) << "nothing made through the link";
}

}  // namespace
}  // namespace zorv::platform
