// Variables and arithmetic: every command's result, its wrap-around, the limits and the reports.

#include <gtest/gtest.h>

#include <climits>

#include "common/regular_file.h"
#include "tests/support/script_harness.h"

namespace zorv::testing {
namespace {

// As a script with settings: `define` runs before `game`, where aliases and limits must be
// declared, and `body` after *start. An empty `define` just leaves a blank line.
std::string game(std::string_view define, std::string_view body) {
  return "*define\n" + std::string(define) + "\ngame\n*start\n" + std::string(body) + "\nend\n";
}

// What to run and what must hold afterwards; variables not listed are not compared.
struct Case {
  const char* define;
  const char* body;
  std::vector<std::pair<int32_t, int32_t>> nums;  // variable, value
  std::vector<std::pair<int32_t, const char*>> strs;
};

// Arithmetic wraps at 32 bits: 65536 * 65536 is 2^32 and gives 0, and INT_MIN / -1 gives INT_MIN
// again, a case plain C++ division leaves undefined. Division drops the fraction (-7 / 2 is -3)
// and the remainder takes the sign of the dividend (-7 mod 3 is -1, 7 mod -3 is 1).
TEST(VariableCommands, Results) {
  // An alias keeps the value it had when defined: X2 is 0 although %%0 would give 3 by the time it
  // is used. One name can be both a number and a string alias, the place of use decides. Lengths
  // count Shift-JIS bytes, and cmp compares bytes as unsigned, so あ (first byte 0x82) comes after
  // "a" (0x61). An upper limit of -1 does not hold 20 down, and with the limits 10 and 0 both 5
  // and -100 end at 10.
  const Case cases[] = {
      {"", "mov %0, -12:mov %1, +12:mov %2, 2147483648", {{0, -12}, {1, 12}, {2, INT_MIN}}, {}},
      {"", "mov %0, 5:mov %5, 9:mov %1, %%0:mov %%0, 4", {{1, 9}, {5, 4}}, {}},
      {"", "mov $0,\"abc\":add $0,\"def\":mov $1,$0", {}, {{0, "abcdef"}, {1, "abcdef"}}},
      {"", "mov %0, 21:add %0, %0", {{0, 42}}, {}},
      {"", "mov %0, 2147483647:add %0, 1:mov %1, -2147483648:sub %1, 1", {{0, INT_MIN}, {1, INT_MAX}}, {}},
      {"", "mov %0, 65536:mul %0, 65536:mov %1, -2147483648:mul %1, -1:mov %2, 7:mul %2, -6",
       {{0, 0}, {1, INT_MIN}, {2, -42}}, {}},
      {"", "mov %0, -7:div %0, 2:mov %1, -7:mod %1, 3:mov %2, 7:mod %2, -3", {{0, -3}, {1, -1}, {2, 1}}, {}},
      {"", "mov %0, -2147483648:div %0, -1:mov %1, -2147483648:mod %1, -1", {{0, INT_MIN}, {1, 0}}, {}},
      {"", "mov %0, 2147483647:inc %0:dec %1", {{0, INT_MIN}, {1, -1}}, {}},
      {"", "len %0, \"漢字\":len %1, \"\":mov $2, \"abc\":len %2, $2", {{0, 4}, {1, 0}, {2, 3}}, {}},
      {"", "cmp %0,\"a\",\"b\":cmp %1,\"b\",\"a\":cmp %2,\"a\",\"a\":cmp %3,\"a\",\"ab\":cmp %4,\"あ\",\"a\"",
       {{0, -1}, {1, 1}, {2, 0}, {3, -1}, {4, 1}}, {}},
      {"numalias x, 5:numalias X2, %%0", "mov %0, x:mov %x, 3:mov %1, x2", {{0, 5}, {5, 3}, {1, 0}}, {}},
      {"numalias both, 7:stralias both, \"seven\"", "mov %0, both:mov $0, both", {{0, 7}}, {{0, "seven"}}},
      {"intlimit 5, 0, 10", "mov %5, 20:mov %6, %5:mov %5, -3:mov %7, %5", {{6, 10}, {7, 0}}, {}},
      // len stores without the limits; the next numeric change applies them to every variable.
      {"intlimit 5, 0, 10", "len %5, \"abcdefghijklmnop\":mov %6, %5:inc %0", {{6, 16}, {5, 10}}, {}},
      {"intlimit 5, 10, 0", "mov %5, 5:mov %6, %5:mov %5, -100", {{6, 10}, {5, 10}}, {}},
      {"intlimit 5, 0, -1", "mov %5, 20", {{5, 20}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    ScriptHarness h;
    Outcome o = h.run(game(c.define, c.body));
    EXPECT_TRUE(o.ended);
    // No box was shown, so the values below come from a body that ran to its `end`.
    EXPECT_EQ(o.message, "");
    for (auto [i, v] : c.nums) EXPECT_EQ(h.num(i), v) << "%" << i;
    for (auto [i, v] : c.strs) EXPECT_EQ(h.str(i), v) << "$" << i;
  }
}

TEST(VariableCommands, RandomNumbers) {
  // Plays the same six draws from a given seed. Loading and running are separate calls here so
  // that the generator can be seeded in between.
  auto draws = [](uint32_t seed) {
    ScriptHarness h;
    h.load(game("", "rnd %0, 6:rnd %1, 6:rnd %2, 6:rnd2 %3, -2, 2:rnd2 %4, 5, 5:rnd %5, -3"));
    h.script().random.seed(seed);
    h.run();
    std::vector<int32_t> out;
    for (int i = 0; i < 6; ++i) out.push_back(h.num(i));
    return out;
  };
  // The seeds include both ends of the 32-bit range.
  for (uint32_t seed : {0u, 1u, 12345u, 0xFFFFFFFFu}) {
    std::vector<int32_t> a = draws(seed);
    EXPECT_EQ(a, draws(seed));
    // rnd leaves its bound out, so 6 gives 0 to 5, and a negative bound counts by its size: -3
    // gives 0 to 2. rnd2 includes both ends, which is why 5, 5 can only give 5.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(a[i] >= 0 && a[i] <= 5);
    EXPECT_TRUE(a[3] >= -2 && a[3] <= 2);
    EXPECT_EQ(a[4], 5);
    EXPECT_TRUE(a[5] >= 0 && a[5] <= 2);
  }
  // Without this, a generator that ignored its seed would pass the equality check above.
  EXPECT_NE(draws(1), draws(2));
}

// The table holds 4096 number aliases. n0 to n4095 fill it, and reading n4095 back shows that the
// last entry is found; one more definition is an error.
TEST(VariableCommands, Aliases) {
  std::string many;
  for (int i = 0; i < 4096; ++i) many += "numalias n" + std::to_string(i) + ", " + std::to_string(i) + "\n";
  ScriptHarness full;
  EXPECT_EQ(full.run(game(many, "mov %0, n4095")).message, "");
  EXPECT_EQ(full.num(0), 4095);
  ScriptHarness over;
  EXPECT_EQ(over.run(game(many + "numalias n4096, 1", "")).message, "数字エイリアスが多すぎます。");
}

// A wrong kind of first operand is reported under the command's own name. For rnd2 the span, high
// - low + 1, is 0 for 5 to 4 and wraps to 0 in 32 bits for the full range, and both are reported
// as empty. Variable numbers are checked also when they come from another variable, as in $%0 with
// %0 at -1. Alias names ignore case, so A collides with a, and an alias is not yet known while its
// own value is being read.
TEST(VariableCommands, Reports) {
  const char* const syntax = "構文エラー";
  struct Report {
    const char* define;
    const char* body;
    const char* title;
    const char* message;
  } cases[] = {
      {"", "mov 5, 1", syntax, "movの第一引数は数字／文字変数です。"},
      {"", "add x, 1", syntax, "addの第一引数は数字／文字変数です。"},
      {"", "sub $0, 1", syntax, "subの第一引数は数字変数です。"},
      {"", "mul $0, 1", syntax, "mulの第一引数は数字変数です。"},
      {"", "div $0, 1", syntax, "divの第一引数は数字変数です。"},
      {"", "mod $0, 1", syntax, "modの第一引数は数字変数です。"},
      {"", "inc $0", syntax, "incの引数は数字変数です。"},
      {"", "dec 0", syntax, "decの引数は数字変数です。"},
      {"", "rnd $0, 5", syntax, "rndの第一引数は数字変数です。"},
      {"", "rnd2 $0, 1, 5", syntax, "rnd2の第一引数は数字変数です。"},
      {"", "len $0, \"a\"", syntax, "lenの第一引数は数字変数です。"},
      {"", "cmp $0, \"a\", \"b\"", syntax, "cmpの第一引数は数字変数です。"},
      {"", "getreg %0, \"k\", \"n\"", syntax, "getregの第一引数は文字変数です。"},
      {"", "getini %0, \"f\", \"s\", \"k\"", syntax, "getiniの第一引数は文字変数です。"},
      {"", "gettimer $0", syntax, "gettimerの引数は数字変数です。"},
      {"", "mov %0 1", syntax, "コンマが必要なところにコンマが有りません。"},
      {"", "div %0, 0", "０除算エラー", "０で除算しました。"},
      {"", "mod %0, 0", "０除算エラー", "０で剰余演算しました。"},
      {"", "rnd %0, 0", "０除算エラー", "rndの第二引数が0です。"},
      {"", "rnd2 %0, 5, 4", "０除算エラー", "rnd2の範囲が空です。"},
      {"", "rnd2 %0, -2147483648, 2147483647", "０除算エラー", "rnd2の範囲が空です。"},
      {"", "mov %4096, 1", "実行時エラー", "変数の番号4096は範囲外です（0から4095まで）。"},
      {"", "mov %0, -1:mov $%0, \"x\"", "実行時エラー", "変数の番号-1は範囲外です（0から4095まで）。"},
      {"intlimit 4096, 0, 1", "", "実行時エラー", "変数の番号4096は範囲外です（0から4095まで）。"},
      {"numalias a, 1:numalias a, 2", "", "エラー", "数字エイリアスaが二重定義されています。"},
      {"stralias a, \"1\":stralias A, \"2\"", "", "エラー", "文字列エイリアスaが二重定義されています。"},
      {"numalias a, a", "", syntax, "数字がくるべきところに数字がありません。"},
  };
  for (const Report& c : cases) {
    SCOPED_TRACE(c.body);
    ScriptHarness h;
    Outcome o = h.run(game(c.define, c.body));
    EXPECT_EQ(o.title, c.title);
    EXPECT_EQ(o.message, c.message);
  }
}

TEST(VariableCommands, RegistryAndProfileReads) {
  TempFolder config;
  // Set before anything is written or read, so that the settings come from the scratch folder and
  // not from the user's own.
  setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
  ASSERT_TRUE(platform::writeRegistry("Software\\Maker\\Game", "Path", "C:\\Game"));
  // 300 characters, longer than getini returns: the value arrives cut to its first 255.
  config.write("zorvel/game.ini", "[Main]\nkey = " + std::string(300, 'v') + "\n");
  TempFolder other;
  other.write("local.ini", "[s]\nk=here\n");
  ScriptHarness h;
  // A bare file name is looked up in the configuration folder, and a section or key matches in any
  // case: `main` and `KEY` find [Main] and key. A missing key gives an empty string, not an error.
  std::string body = "getreg $0, \"Software\\Maker\\Game\", \"Path\":getreg $1, \"Software\\None\", \"Path\":"
                     "getini $2, \"game.ini\", \"main\", \"KEY\":getini $3, \"game.ini\", \"main\", \"none\":"
                     "getini $4, \"" + other.path() + "/local.ini\", \"s\", \"k\":"
                     // A name with a folder is a game file: either separator, any case.
                     "getini $5, \"" + other.path() + "\\LOCAL.INI\", \"s\", \"k\"";
  Outcome o = h.run(game("", body));
  EXPECT_EQ(o.message, "");
  // Backslashes in script strings and in stored values are plain characters; the doubled ones are
  // C++ escapes.
  EXPECT_EQ(h.str(0), "C:\\Game");
  EXPECT_EQ(h.str(1), "");
  EXPECT_EQ(h.str(2), std::string(255, 'v'));
  EXPECT_EQ(h.str(3), "");
  EXPECT_EQ(h.str(4), "here");
  EXPECT_EQ(h.str(5), "here");
}

// A profile that is a device, a FIFO or too large to be settings reads as one that is not there.
TEST(VariableCommands, ProfileReadsOnlyOfRegularFilesWithinTheLimit) {
  TempFolder other;
  // Opening a FIFO that has no writer would normally block, and /dev/zero never ends, so a read
  // that did not look at the kind of file first would hang this test.
  other.makeFifo("fifo.ini");
  // The limit itself is still allowed, one byte more is not. Both files carry a readable entry at
  // the front, so only the size can make $2 empty. Sparse files reach that size without filling
  // the disk.
  other.makeSparse("big.ini", kSettingsFileLimit + 1, "[s]\nk=big\n");
  other.makeSparse("fits.ini", kSettingsFileLimit, "[s]\nk=fits\n");
  ScriptHarness h;
  std::string body = "getini $0, \"/dev/zero\", \"s\", \"k\":getini $1, \"" + other.path() + "/fifo.ini\", \"s\", \"k\":" +
                     "getini $2, \"" + other.path() + "/big.ini\", \"s\", \"k\":" +
                     "getini $3, \"" + other.path() + "/fits.ini\", \"s\", \"k\"";
  Outcome o = h.run(game("", body));
  // A refused profile is no error for the script: the run goes on and the variable is just empty.
  EXPECT_EQ(o.message, "");
  EXPECT_EQ(h.str(0), "");
  EXPECT_EQ(h.str(1), "");
  EXPECT_EQ(h.str(2), "");
  EXPECT_EQ(h.str(3), "fits");
}

}  // namespace
}  // namespace zorv::testing
