// The command line shared by the programs, with the environment as its fallback.
#include "platform/options.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "tests/support/headless.h"

namespace zorv::platform {
namespace {

// Runs parseOptions on the given words with "zorvel" put in front as argv[0]. An empty optional
// means the command line was refused, with the reason in `why` when the caller passes one.
std::optional<Options> parse(std::vector<std::string> args, std::string* why = nullptr) {
  args.insert(args.begin(), "zorvel");
  // The pointers lead into the strings of `args`, so nothing may be added to `args` from here on:
  // growing the vector could move the strings. The by-value parameter keeps them alive during the
  // call.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  std::string ignored;
  return parseOptions(static_cast<int>(argv.size()), argv.data(), why ? why : &ignored);
}

// The environment variables cleared, so that the machine's own settings do not leak in.
struct CleanEnv {
  // Declare this before a test's own ScopedEnv objects. Locals are destroyed in reverse order, so
  // a test's overrides are undone before these are.
  testing::ScopedEnv a{"ZORV_HEADLESS", std::nullopt}, b{"ZORV_TAPE", std::nullopt}, c{"ZORV_TRANSCRIPT", std::nullopt},
      d{"ZORV_SHOTS", std::nullopt}, e{"ZORV_IDLE_LIMIT", std::nullopt};
};

TEST(Options, ReadsTheCommandLine) {
  CleanEnv clean;
  // Each option with a value takes the word after it. "/games/one" follows no such option, so it
  // is the game folder.
  auto o = parse({"--headless", "--tape", "/t/a.tape", "--transcript", "/t/out.txt", "--shots", "/t/shots",
                  "--idle-limit", "1500", "/games/one"});
  ASSERT_TRUE(o);
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->tape, "/t/a.tape");
  EXPECT_EQ(o->transcript, "/t/out.txt");
  EXPECT_EQ(o->shots, "/t/shots");
  EXPECT_EQ(o->idleLimitMs, 1500u);
  EXPECT_EQ(o->gameDir, "/games/one");
  EXPECT_FALSE(o->allowGamePlugins);
  EXPECT_TRUE(parse({"--headless", "--allow-game-plugins", "/games/one"})->allowGamePlugins);

  // With no words and a cleared environment, only the defaults are left.
  auto plain = parse({});
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->headless);
  EXPECT_EQ(plain->idleLimitMs, 30000u);
  EXPECT_EQ(plain->scale, 1.0);
  // Compared exactly, so the text must become the same double as the literal; a detour through
  // float would already differ.
  EXPECT_EQ(parse({"--headless", "--scale", "1.6"})->scale, 1.6);
  // The upper limit itself is allowed; 4.5 is refused in MistakesAreNamed.
  EXPECT_EQ(parse({"--headless", "--scale", "4"})->scale, 4.0);
  EXPECT_TRUE(plain->gameDir.empty());
  EXPECT_TRUE(parse({"-h"})->help);
  EXPECT_FALSE(plain->version);
  EXPECT_TRUE(parse({"--version"})->version);
  EXPECT_TRUE(parse({"--headless", "--version", "/games/one"})->version);
}

TEST(Options, FilesImplyHeadlessAndBecomeAbsolute) {
  CleanEnv clean;
  std::string cwd = std::filesystem::current_path().string();
  for (const char* opt : {"--tape", "--transcript", "--shots"}) {
    // No --headless is given here. The path must have "sub/.." folded away as well as the current
    // folder put in front.
    auto o = parse({opt, "sub/../x"});
    ASSERT_TRUE(o) << opt;
    EXPECT_TRUE(o->headless) << opt;
    std::string got = std::string(opt) == "--tape" ? o->tape : std::string(opt) == "--transcript" ? o->transcript : o->shots;
    EXPECT_EQ(got, cwd + "/x") << opt;
  }
}

TEST(Options, TheEnvironmentFillsInAndTheCommandLineWins) {
  CleanEnv clean;
  testing::ScopedEnv tape("ZORV_TAPE", "/env/a.tape");
  testing::ScopedEnv idle("ZORV_IDLE_LIMIT", "77");
  auto o = parse({});
  ASSERT_TRUE(o);
  // ZORV_TAPE alone turns headless on, just as --tape does.
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->tape, "/env/a.tape");
  EXPECT_EQ(o->idleLimitMs, 77u);
  // Both variables are still set here, so these values show which source wins.
  o = parse({"--tape", "/cli/b.tape", "--idle-limit", "5"});
  EXPECT_EQ(o->tape, "/cli/b.tape");
  EXPECT_EQ(o->idleLimitMs, 5u);
  {
    testing::ScopedEnv off("ZORV_HEADLESS", "0");
    // The tape has to go as well, since it turned headless on by itself above and would hide what
    // "0" does.
    testing::ScopedEnv noTape("ZORV_TAPE", std::nullopt);
    EXPECT_FALSE(parse({})->headless);
  }
  testing::ScopedEnv on("ZORV_HEADLESS", "1");
  EXPECT_TRUE(parse({})->headless);
}

TEST(Options, MistakesAreNamed) {
  CleanEnv clean;
  // Numbers must be whole words in range: "12s" and "2x" have a tail, and 9999999999 is more than
  // 32 bits hold (4294967295). "1e0" is refused although strtod would read it as 1. "nan" is false
  // in every comparison with a limit, so a test for "below 1 or above 4" alone would let it
  // through.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--tape"}, "--tape needs a file name"},
      {{"--transcript"}, "--transcript needs a file name"},
      {{"--shots"}, "--shots needs a folder name"},
      {{"--idle-limit"}, "--idle-limit needs a number of milliseconds"},
      {{"--idle-limit", "-5"}, "--idle-limit needs a number of milliseconds"},
      {{"--idle-limit", "12s"}, "--idle-limit needs a number of milliseconds"},
      {{"--idle-limit", "9999999999"}, "--idle-limit needs a number of milliseconds"},
      {{"--scale"}, "--scale needs a scale from 1 to 4 (such as 2 or 1.6)"},
      {{"--scale", "0.5"}, "--scale needs a scale from 1 to 4 (such as 2 or 1.6)"},
      {{"--scale", "4.5"}, "--scale needs a scale from 1 to 4 (such as 2 or 1.6)"},
      {{"--scale", "2x"}, "--scale needs a scale from 1 to 4 (such as 2 or 1.6)"},
      {{"--scale", "1e0"}, "--scale needs a scale from 1 to 4 (such as 2 or 1.6)"},
      {{"--scale", "1.2.3"}, "--scale needs a scale from 1 to 4 (such as 2 or 1.6)"},
      {{"--scale", "nan"}, "--scale needs a scale from 1 to 4 (such as 2 or 1.6)"},
      {{"--fullscreen"}, "unknown option --fullscreen"},
      {{"a", "b"}, "only one game folder may be given (a, then b)"},
  };
  for (const auto& [args, reason] : cases) {
    std::string why;
    EXPECT_FALSE(parse(args, &why)) << reason;
    EXPECT_EQ(why, reason);
  }
  // A bad value from the environment is refused too, and the reason names the variable instead of
  // the option.
  testing::ScopedEnv idle("ZORV_IDLE_LIMIT", "soon");
  std::string why;
  EXPECT_FALSE(parse({}, &why));
  EXPECT_EQ(why, "ZORV_IDLE_LIMIT must be a number of milliseconds");
}

TEST(Options, EnteringTheGameFolder) {
  testing::TempFolder dir;
  // The current folder belongs to the whole process, so it is put back after each successful
  // entry; later tests would otherwise start in the scratch folder.
  std::string before = std::filesystem::current_path().string();
  Options o;
  std::string why;
  EXPECT_TRUE(enterGameDir(o, &why)) << "no folder given: stay";
  o.gameDir = dir / "missing";
  EXPECT_FALSE(enterGameDir(o, &why));
  EXPECT_EQ(why, "cannot enter the game folder " + (dir / "missing") + ": No such file or directory");
  o.gameDir = dir.path();
  EXPECT_TRUE(enterGameDir(o, &why));
  // Both sides are in canonical form, because the scratch path may lead through a symbolic link
  // that the current path shows resolved.
  EXPECT_EQ(std::filesystem::current_path().string(), std::filesystem::canonical(dir.path()).string());
  std::filesystem::current_path(before);
  // A file of the game: its folder.
  dir.write("0.txt", "*define\n");
  o.gameDir = dir / "0.txt";
  EXPECT_TRUE(enterGameDir(o, &why)) << why;
  EXPECT_EQ(std::filesystem::current_path().string(), std::filesystem::canonical(dir.path()).string());
  std::filesystem::current_path(before);
}

// Each program's help lists the options it acts on: only the engine writes coverage.
TEST(Options, TheHelpListsCoverageOnlyForTheEngine) {
  EXPECT_NE(usage("zorvel").find("--coverage FILE"), std::string::npos);
  // The search is for the bare word, wider than the engine's "--coverage FILE", so a mention in
  // any lower-case wording fails.
  for (const char* player : {"player320", "player640"}) EXPECT_EQ(usage(player).find("coverage"), std::string::npos) << player;
}

}  // namespace
}  // namespace zorv::platform
