// zorvel-check on small game folders: each fault found at its file and line, its correct twin silent;
// the program's exit codes and its JSON lines.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/media/sound_fixtures.h"
#include "tests/support/game_folder.h"
#include "tests/support/program_run.h"
#include "tests/support/script_harness.h"
#include "tools/zorvel-check/checker.h"

namespace zorv::testing {
namespace {

using check::Finding;
using check::Severity;

// File name -> UTF-8 text, written as Shift-JIS; a name starting with "raw:" is written as it is.
using Files = std::map<std::string, std::string>;

// One row of kCases: a game with a fault, the finding it must give and its corrected twin. Further
// findings beside the wanted one do not fail the row.
struct Case {
  const char* name;
  Files fault;
  const char* where;  // "FILE:LINE"
  Severity severity;
  const char* says;  // part of the message
  Files twin;        // the same game without the fault: no finding at all
};

std::string head(std::string_view game) { return "*define\ngame\n*start\n" + std::string(game); }

// `n` labels in all, each reached from the one before.
std::string manyLabels(int n) {
  // *define and *start count among the n, so the loop adds n - 2 more.
  std::string text = head("goto *l0\n");
  for (int i = 0; i < n - 2; ++i) {
    text += "*l" + std::to_string(i) + (i + 3 < n ? "\ngoto *l" + std::to_string(i + 1) + "\n" : "\nend\n");
  }
  return text;
}

const Case kCases[] = {
    {"unknown word", {{"0.txt", head("wiat 10\nend\n")}}, "0.txt:4", Severity::Error, "不正な命令\"wiat\"です。",
     {{"0.txt", head("wait 10\nend\n")}}},
    {"game command in the define block", {{"0.txt", "*define\nquakex 4,100\ngame\n*start\nend\n"}}, "0.txt:2",
     Severity::Error, "a command of the game block", {{"0.txt", "*define\ngame\n*start\nquakex 4,100\nend\n"}}},
    {"missing comma", {{"0.txt", head("quakey 4 100\nend\n")}}, "0.txt:4", Severity::Error, "コンマが必要",
     {{"0.txt", head("quakey 4, 100\nend\n")}}},
    {"wrong operand kind", {{"0.txt", head("inc 5\nend\n")}}, "0.txt:4", Severity::Error, "incの引数は数字変数です",
     {{"0.txt", head("inc %5\nend\n")}}},
    {"text in the define block", {{"0.txt", "*define\nこんにちは\ngame\n*start\nend\n"}}, "0.txt:2", Severity::Error,
     "表示文はおけません", {{"0.txt", head("こんにちは\nend\n")}}},
    {"missing label in a later file",
     {{"0.txt", head("goto *next\n")}, {"1.txt", "*next\nwait 1\ngosub *sub_a\nend\n*sub\nreturn\n"}}, "1.txt:3",
     Severity::Error, "ラベル*sub_aは存在しません",
     {{"0.txt", head("goto *next\n")}, {"1.txt", "*next\nwait 1\ngosub *sub\nend\n*sub\nreturn\n"}}},
    {"missing choice target", {{"0.txt", head("select \"a\",*one,\n  \"b\",*tow\n*one\n*two\nend\n")}}, "0.txt:5",
     Severity::Error, "ラベル*towは存在しません", {{"0.txt", head("select \"a\",*one,\n  \"b\",*two\n*one\n*two\nend\n")}}},
    {"missing trap label", {{"0.txt", head("trap *skipped\nend\n*skip\nend\n")}}, "0.txt:4", Severity::Error,
     "skipped", {{"0.txt", head("trap *skip\nend\n*skip\nend\n")}}},
    {"duplicate label", {{"0.txt", head("goto *a\n*a\nend\n*A\nend\n")}}, "0.txt:7", Severity::Error,
     "ラベル*aの多重定義です。", {{"0.txt", head("goto *a\n*a\nend\n")}}},
    // Named where the engine stands when it looks for them: the define block's `game`, the end of the
    // label scan.
    {"no start label", {{"0.txt", "*define\nwait 1\ngame\n*begin\nend\n"}}, "0.txt:3", Severity::Error,
     "ラベル*startは存在しません", {{"0.txt", "*define\ngame\n*start\nend\n"}}},
    {"no define label", {{"0.txt", "*start\nend\n"}}, "0.txt:4", Severity::Error, "ラベル*defineは存在しません",
     {{"0.txt", "*define\ngame\n*start\nend\n"}}},
    {"too many labels", {{"0.txt", manyLabels(5001)}}, "0.txt:10001", Severity::Error, "ラベルが5000を超えました",
     {{"0.txt", manyLabels(5000)}}},
    {"skip past the end", {{"0.txt", head("skip 4\nend\n")}}, "0.txt:4", Severity::Error, "SKIPがスクリプトの範囲",
     {{"0.txt", head("skip 2\nwait 1\nend\n")}}},
    {"skip before the start", {{"0.txt", head("skip -5\nend\n")}}, "0.txt:4", Severity::Error,
     "SKIPがスクリプトの範囲", {{"0.txt", head("wait 1\nskip 2\nwait 1\nend\n")}}},
    {"unreached label", {{"0.txt", head("end\n*orphan\nend\n")}}, "0.txt:5", Severity::Warning,
     "*orphan is never reached", {{"0.txt", head("if %0 == 1 goto *orphan\nend\n*orphan\nend\n")}}},
    {"label behind an unconditional goto", {{"0.txt", head("goto *b\n*a\nwait 1\n*b\nend\n")}}, "0.txt:5",
     Severity::Warning, "*a is never reached", {{"0.txt", head("goto *b\n*a\nwait 1\n*b\ngosub *a\nend\n")}}},
    {"missing picture", {{"0.txt", head("bg \"pics\\nothere.bmp\",1\nend\n")}, {"pics/other.bmp", "BM"}},
     "0.txt:4", Severity::Error, "the picture \"pics\\nothere.bmp\"",
     {{"0.txt", head("bg \"pics\\OTHER.BMP\",1\nlsp 1,\":a/2,100,0;pics/other.bmp\",0,0\nend\n")},
      {"pics/other.bmp", "BM"}}},
    {"missing cursor", {{"0.txt", head("mousecursor \"hand.cur\"\nend\n")}}, "0.txt:4", Severity::Error,
     "the cursor \"hand.cur\"", {{"0.txt", head("mousecursor \"hand.cur\"\nend\n")}, {"hand.cur", "x"}}},
    {"missing sound", {{"0.txt", head("wave \"bell.wav\"\nplay \"*2\"\nend\n")}}, "0.txt:4", Severity::Warning,
     "the sound \"bell.wav\"", {{"0.txt", head("wave \"bell.wav\"\nplay \"*2\"\nend\n")}, {"Bell.WAV", "RIFF"}}},
    {"missing movie", {{"0.txt", head("avi \"op.avi\",1\nend\n")}}, "0.txt:4", Severity::Warning, "the movie",
     {{"0.txt", head("avi \"op.avi\",1\nend\n")}, {"op.avi", "RIFF"}}},
    {"a byte that is no Shift-JIS", {{"raw:0.txt", head("\x82\xa0\x80\x82\xa2\nend\n")}}, "0.txt:4",
     Severity::Warning, "0x80", {{"raw:0.txt", head("\x82\xa0\x82\xa2\nend\n")}}},
    {"a UTF-8 file", {{"raw:0.txt", head("こんにちは\nend\n")}}, "0.txt:4", Severity::Error, "UTF-8",
     {{"0.txt", head("こんにちは\nend\n")}}},
    {"half-width letter at the line end", {{"0.txt", head("あいa\nend\n")}}, "0.txt:4", Severity::Warning,
     "dropped", {{"0.txt", head("あいab\nend\n")}}},
    {"half-width letter before a full-width one", {{"0.txt", head("あaいう\nend\n")}}, "0.txt:4", Severity::Warning,
     "garbles", {{"0.txt", head("あabいう\nend\n")}}},
    {"'>' without '<'", {{"0.txt", head("あ>い\nend\n")}}, "0.txt:4", Severity::Warning, "closes no link",
     {{"0.txt", head("<1あ>い\nうえ\nend\n")}}},
    {"menu items on the next line, by variable or in quotes; a menu look without its tint",
     {{"0.txt", "*define\nrmenu \"あ\",save,\n  \"い\",quit\ngame\n*start\nend\n"}}, "0.txt:3", Severity::Error,
     "rmenu命令へのパラメータが間違っています。", {{"0.txt", "*define\nrmenu \"あ\",save,\n  $1,\"Reset\"\nmenusetwindow 20,22,4,6,0,0\nmenusetwindow 20,22,4,6,0,0,0\n"
                "game\n*start\nsystemcall \"load\"\nend\n"}}},
    {"a stand letter that names no stand takes no picture", {{"0.txt", head("ld c,1\nend\n")}}, "0.txt:4",
     Severity::Error, "文字列が来るべきところに文字列がありません。", {{"0.txt", head("ld x,1\ntal q,5,1\nend\n")}}},
    {"a value the command refuses", {{"0.txt", "*define\neffect 50,10,500\ngame\n*start\nend\n"}}, "0.txt:2",
     Severity::Error, "effect", {{"0.txt", "*define\neffect 49,10,500\ngame\n*start\nend\n"}}},
    {"division by zero written out", {{"0.txt", head("div %1, 0\nend\n")}}, "0.txt:4", Severity::Error, "０で除算しました",
     {{"0.txt", head("div %1, -2\ndiv %1, %0\nend\n")}}},
    {"the end of the text reached", {{"0.txt", head("wait 1\n")}}, "0.txt:6", Severity::Error, "ファイルの終端に達しました",
     {{"0.txt", head("wait 1\ngoto *start\n")}}},
    {"overflow in the window of one route only",
     {{"0.txt", head("select \"a\",*narrow,\"b\",*wide\n*narrow\nsetwindow 10,10,4,1,20,20,0,4,0,0,0,#000000,0,0,639,479\n"
                     "goto *common\n*wide\nsetwindow 10,10,20,4,20,20,0,4,0,0,0,#000000,0,0,639,479\ngoto *common\n"
                     "*common\nあいうえおかきくけこ\nend\n")}},
     "0.txt:12", Severity::Error, "はみ出してしまいました。 (the page needs more than the window's 1 rows) in the window that 0.txt:6 sets up",
     {{"0.txt", head("select \"a\",*narrow,\"b\",*wide\n*narrow\nsetwindow 10,10,12,2,20,20,0,4,0,0,0,#000000,0,0,639,479\n"
                     "goto *common\n*wide\nsetwindow 10,10,20,4,20,20,0,4,0,0,0,#000000,0,0,639,479\ngoto *common\n"
                     "*common\nあいうえおかきくけこ\nend\n")}}},
    {"overflow in the one window", {{"0.txt", head("setwindow 10,10,4,2,20,20,0,4,0,0,0,#000000,0,0,639,479\nあいうえおかきくけ\nend\n")}},
     "0.txt:5", Severity::Error, "the page needs more than the window's 2 rows",
     {{"0.txt", head("setwindow 10,10,4,2,20,20,0,4,0,0,0,#000000,0,0,639,479\nあいうえ\\\nおかき\nend\n")}}},
    {"'/' before the line end", {{"0.txt", head("あ/い\nend\n")}}, "0.txt:4", Severity::Error, "/の次は改行文字でなければなりません",
     {{"0.txt", head("あい/\nうえ\nend\n")}}},
};

void writeGame(const GameFolder& game, const Files& files) {
  for (const auto& [name, text] : files) {
    if (name.rfind("raw:", 0) == 0) {
      // Drops the four characters of the mark. The bytes go out unchanged, which lets a row hold
      // broken Shift-JIS or UTF-8.
      game.write(name.substr(4), text);
    } else {
      game.write(name, sjis(text));
    }
  }
}

// Serves the failure messages: lists the findings in the form of the program's own lines, so that
// a failed test shows what was found instead. An empty report gives an empty string.
std::string describe(const check::Report& r) {
  std::string out;
  for (const Finding& f : r.findings) {
    out += f.file + ":" + std::to_string(f.line) + ": " + (f.severity == Severity::Error ? "error" : "warning") + ": " +
           f.message + "\n";
  }
  return out;
}

check::Report checked(const Files& files) {
  GameFolder game;
  writeGame(game, files);
  std::string why;
  std::optional<check::Report> r = check::checkGame(game.path(), &why);
  // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a function
  // that returns a report. A game that could not be checked goes on as an empty report, which
  // would satisfy a twin, but the test has already failed here.
  EXPECT_TRUE(r) << why;
  return r ? *r : check::Report{};
}

// Checks each row twice, with the fault and with its twin. EXPECT lets the loop go on after a
// failed row, so one run shows every row that is wrong.
TEST(Checks, FindEachFaultWhereTheEngineWouldStopAndStaySilentOnTheTwin) {
  for (const Case& c : kCases) {
    const check::Report fault = checked(c.fault);
    bool found = false;
    for (const Finding& f : fault.findings) {
      // Place, severity and text must match in one and the same finding.
      found |= f.file + ":" + std::to_string(f.line) == c.where && f.severity == c.severity &&
               f.message.find(c.says) != std::string::npos;
    }
    EXPECT_TRUE(found) << c.name << ": wanted " << c.where << " \"" << c.says << "\", found:\n" << describe(fault);
    const check::Report twin = checked(c.twin);
    EXPECT_TRUE(twin.findings.empty()) << c.name << " (correct twin):\n" << describe(twin);
  }
}

// A window picture sizes the window, as the engine sizes it: text past the picture's edge is refused.
TEST(Checks, AWindowPictureBoundsTheText) {
  GameFolder game;
  engine::Surface frame;
  frame.create(150, 100);
  game.addPicture("frame.bmp", frame);
  const std::string window = "setwindow 10,10,12,3,20,20,0,4,0,0,0,\"frame.bmp\",0,0\n";
  game.write("0.txt", sjis(head(window + "あいうえお\nかきくけこさしす\nend\n")));
  std::optional<check::Report> r = check::checkGame(game.path(), nullptr);
  ASSERT_TRUE(r);
  ASSERT_EQ(r->findings.size(), 1u) << describe(*r);
  EXPECT_EQ(r->findings[0].line, 6);
  EXPECT_NE(r->findings[0].message.find("文字がウィンドウからはみ出ました"), std::string::npos) << describe(*r);

  // The same run in the engine stops at the same line.
  ScriptHarness h("", 1000, true);
  // This script must stay the same as the one written to 0.txt above, or the two line numbers no
  // longer speak of the same text.
  const Outcome o = h.run(head(window + "あいうえお\nかきくけこさしす\nend\n"), 100'000);
  EXPECT_NE(o.text.find("0.txt line:6"), std::string::npos) << o.title << ": " << o.text;
  EXPECT_NE(o.message.find("文字がウィンドウからはみ出ました"), std::string::npos) << o.message;
}

// A registered archive is asked through its plug-in, as the engine asks it.
TEST(Checks, AFileInARegisteredArchiveIsFound) {
  const std::string game = "*define\narc \"data.zip|axzip.spi\"\ngame\n*start\nbg \"pics\\in.bmp\",1\nend\n";
  GameFolder fault;
  // The archive is there but holds another name, so the finding has to come from a look inside it.
  writeZip(fault.path() + "/data.zip", {{"pics/other.bmp", {'B', 'M'}}});
  fault.write("0.txt", sjis(game));
  std::optional<check::Report> r = check::checkGame(fault.path(), nullptr);
  ASSERT_TRUE(r);
  ASSERT_EQ(r->findings.size(), 1u) << describe(*r);
  EXPECT_EQ(r->findings[0].line, 5);
  EXPECT_NE(r->findings[0].message.find("nor in the archive \"data.zip\""), std::string::npos) << describe(*r);

  GameFolder twin;
  // The script asks for pics\in.bmp and the archive holds Pics/In.BMP: the lookup must see past
  // both the letter case and the kind of slash.
  writeZip(twin.path() + "/data.zip", {{"Pics/In.BMP", {'B', 'M'}}});
  twin.write("0.txt", sjis(game));
  r = check::checkGame(twin.path(), nullptr);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->findings.empty()) << describe(*r);
}

// *later is named only in a string that goto takes from $0, so the report counts it in
// unknownLabels and gives no finding for it. *never is named nowhere and remains the one finding.
TEST(Checks, ALabelReachedOnlyThroughAVariableIsUnknownNotUnreached) {
  const check::Report r = checked({{"0.txt", head("mov $0,\"*later\"\ngoto $0\n*later\nend\n*never\nend\n")}});
  EXPECT_EQ(r.unknownLabels, 1) << describe(r);
  ASSERT_EQ(r.findings.size(), 1u) << describe(r);
  EXPECT_NE(r.findings[0].message.find("*never is never reached"), std::string::npos);
}

TEST(Checks, FindingsAreSortedByFileAndLine) {
  const check::Report r = checked({{"1.txt", "*one\nwiat 1\nend\n"}, {"0.txt", head("goto *one\nwiat 2\n")}});
  ASSERT_EQ(r.findings.size(), 2u) << describe(r);
  EXPECT_EQ(r.findings[0].file, "0.txt");
  EXPECT_EQ(r.findings[1].file, "1.txt");
  EXPECT_EQ(r.findings[1].line, 2);
}

// A UTF-8 file's bytes look to the engine like half-width pairs and long lines on every line: the
// file gives its one finding, to convert it, while a Shift-JIS file beside it is checked as ever.
TEST(Checks, AUtf8FileIsOneFinding) {
  // The label is plain ASCII, so `goto *two` in 0.txt finds it although the file is not Shift-JIS,
  // and 0.txt gives no finding.
  std::string utf8 = "*two\n";
  for (int i = 0; i < 30; ++i) utf8 += "「やあ」と言った。あいうえおかきくけこさしすせそたちつてとなにぬねの\\\n";
  // The unknown word and the unreached *never at the end of 1.txt would be findings in a Shift-JIS
  // file; here they must stay unreported.
  const check::Report r = checked({{"0.txt", head("goto *two\n")}, {"raw:1.txt", utf8 + "wiat 1\nend\n*never\nend\n"},
                                   {"2.txt", "*three\nwiat 2\nend\n"}});
  ASSERT_EQ(r.findings.size(), 3u) << describe(r);
  EXPECT_EQ(r.findings[0].file + ":" + std::to_string(r.findings[0].line), "1.txt:2");
  EXPECT_NE(r.findings[0].message.find("UTF-8"), std::string::npos) << describe(r);
  EXPECT_EQ(r.findings[1].file + ":" + std::to_string(r.findings[1].line), "2.txt:1");  // *three is never reached
  // The word is reported even though the label above it is never reached.
  EXPECT_EQ(r.findings[2].file + ":" + std::to_string(r.findings[2].line), "2.txt:2");
}

// Folders whose run ends in an error box: the checker names the same message at the same place.
TEST(Checks, AgreeWithTheEngineOnTheTestScenarios) {
  const std::string scenarios = ZORV_SOURCE_DIR "/tests/script/scenarios/";
  const struct {
    const char* folder;
    const char* where;
    const char* message;
  } kStops[] = {
      {"unknown-command", "3.txt:12", "不正な命令\"unknown_word\"です。"},
      {"define-error", "0.txt:3", "数字エイリアスaが二重定義されています。"},
  };
  for (const auto& s : kStops) {
    std::string why;
    std::optional<check::Report> r = check::checkGame(scenarios + s.folder, &why);
    ASSERT_TRUE(r) << why;
    bool found = false;
    for (const Finding& f : r->findings) {
      // The whole message is compared, not a part of it as in kCases, because it has to be the
      // engine's own wording.
      found |= f.file + ":" + std::to_string(f.line) == s.where && f.message == s.message;
    }
    EXPECT_TRUE(found) << s.folder << ":\n" << describe(*r);
  }
  for (const char* clean : {"computing", "close-confirm"}) {
    std::string why;
    std::optional<check::Report> r = check::checkGame(scenarios + clean, &why);
    ASSERT_TRUE(r) << why;
    // Only errors must be absent; a scenario may still carry warnings.
    EXPECT_EQ(r->errors(), 0) << clean << ":\n" << describe(*r);
  }
  // The sample lies under the binary directory and not among the sources, so it has to be in place
  // before this test runs.
  std::optional<check::Report> sample = check::checkGame(ZORV_BINARY_DIR "/games/sample/game", nullptr);
  ASSERT_TRUE(sample);
  EXPECT_EQ(sample->errors(), 0) << describe(*sample);
}

// The program: exit codes and output forms.
const std::string kTool = ZORV_BINARY_DIR "/tools/zorvel-check/zorvel-check";

struct ToolRun {
  int code;
  std::string out;
};
// `arguments` goes into the command line as it stands, which lets a call pass none, several or an
// option; each path in it must go through shellQuoted first.
ToolRun runTool(const std::string& scratch, const std::string& arguments) {
  const std::string out = scratch + "/out.txt";
  // The order matters: stdout goes to the file first and stderr then follows it there. The other
  // way round, stderr would stay on the test's own output. Each run writes over out.txt, so its
  // text is read before the next call.
  const int code = runCommand(shellQuoted(kTool) + " " + arguments + " > " + shellQuoted(out) + " 2>&1");
  return {code, readText(out)};
}

// Three exit codes are told apart: 0 for a game without errors, 1 for one with errors or, under
// --werror, with warnings, and 2 when the folder or the arguments are wrong.
TEST(Program, ExitCodesAndLines) {
  TempFolder scratch("check");
  GameFolder clean, warned, faulty;
  writeGame(clean, {{"0.txt", head("end\n")}});
  writeGame(warned, {{"0.txt", head("end\n*orphan\nend\n")}});
  writeGame(faulty, {{"0.txt", head("wiat 1\nend\n")}});
  const std::string s = scratch.path();

  ToolRun r = runTool(s, shellQuoted(clean.path()));
  EXPECT_EQ(r.code, 0) << r.out;
  // *define and *start count as labels, which makes two in the smallest game.
  EXPECT_EQ(r.out, "zorvel-check: 0 errors, 0 warnings, 2 labels\n");
  r = runTool(s, shellQuoted(warned.path()));
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(r.out, "0.txt:5: warning: the label *orphan is never reached from *start\n"
                   "zorvel-check: 0 errors, 1 warning, 3 labels\n");
  // The same folder gave 0 just above, so the option alone turns the warning into a failure.
  EXPECT_EQ(runTool(s, "--werror " + shellQuoted(warned.path())).code, 1);
  r = runTool(s, shellQuoted(faulty.path()));
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_EQ(r.out, "0.txt:4: error: 不正な命令\"wiat\"です。\nzorvel-check: 1 error, 0 warnings, 2 labels\n");

  EXPECT_EQ(runTool(s, shellQuoted(s + "/no-such-folder")).code, 2);
  EXPECT_EQ(runTool(s, "--frobnicate " + shellQuoted(clean.path())).code, 2);
  // No folder and two folders are both refused: a call takes exactly one.
  EXPECT_EQ(runTool(s, "").code, 2);
  EXPECT_EQ(runTool(s, shellQuoted(clean.path()) + " " + shellQuoted(faulty.path())).code, 2);
}

// Checking a downloaded game never runs its code: the libraries it registers are named, and the
// shipped archive plug-in answers in their place.
TEST(Program, NeverLoadsAGamesOwnLibrary) {
  TempFolder scratch("check");
  GameFolder game;
  writeZip(game.path() + "/data.zip", {{"Pics/In.BMP", {'B', 'M'}}});
  game.write("evil.spi", markerLibrary());
  // Lands beside the game folder and not in it, so the path in the script leads to a file that
  // exists.
  game.write("../marker.spi", markerLibrary());
  game.write("0.txt", sjis("*define\narc \"data.zip|evil.spi\"\nspi \"evil.spi|png\"\nspi \"../marker.spi|bmp\"\n"
                           "game\n*start\nbg \"pics\\in.bmp\",1\nend\n"));
  ToolRun r = runTool(scratch.path(), shellQuoted(game.path()));
  EXPECT_FALSE(std::filesystem::exists(game.path() + "/zorv-marker"));
  EXPECT_EQ(r.code, 0) << r.out;
  const std::string own = ": warning: the library \"evil.spi\" is a program of the game folder (evil.spi): "
                          "zorvel-check does not load it and asks the shipped plug-in instead; the engine loads it "
                          "only if the reader allows it\n";
  EXPECT_EQ(r.out, "0.txt:2" + own + "0.txt:3" + own +
                       "0.txt:4: warning: the library \"../marker.spi\" points out of the game folder: the engine "
                       "never loads it\n"
                       "zorvel-check: 0 errors, 3 warnings, 2 labels\n");
}

// Reads the output through jq instead of comparing raw text, so the test accepts any valid way of
// escaping and fails on a line that is not JSON.
TEST(Program, JsonLinesParse) {
  ASSERT_EQ(runCommand("command -v jq > /dev/null"), 0) << "the JSON check needs jq (package jq)";
  TempFolder scratch("check");
  GameFolder game;
  // A message with quotes, a backslash and Japanese text.
  writeGame(game, {{"0.txt", head("wiat 1\nbg \"a\\b.bmp\",1\nend\n*orphan\nend\n")}});
  const std::string out = scratch.path() + "/out.json";
  // Only stdout goes to the file, so nothing written to stderr can get between the JSON lines. The
  // wanted result 1 comes from the two errors in the game.
  EXPECT_EQ(runCommand(shellQuoted(kTool) + " --json " + shellQuoted(game.path()) + " > " + shellQuoted(out) +
                       " 2>/dev/null"),
            1);
  const std::string fields = scratch.path() + "/fields.txt";
  // @tsv joins the four fields with tabs and writes a backslash as two. The script's a\b.bmp thus
  // comes out as a\\b.bmp, which the literal below spells with four.
  ASSERT_EQ(runCommand("jq -r '[.file, .line, .severity, .message] | @tsv' < " + shellQuoted(out) + " > " +
                       shellQuoted(fields)),
            0)
      << readText(out);
  // The whole text is compared, so one finding too many or a change in their order fails as well.
  EXPECT_EQ(readText(fields),
            "0.txt\t4\terror\t不正な命令\"wiat\"です。\n"
            "0.txt\t5\terror\tthe picture \"a\\\\b.bmp\" is not in the game folder\n"
            "0.txt\t7\twarning\tthe label *orphan is never reached from *start\n");
}

}  // namespace
}  // namespace zorv::testing
