// The host: the window procedure's input flags, the menu bar and its commands, the exit confirmation,
// the program start, the start-up sequence after `definereset`, and the shutdown.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "common/byte_io.h"
#include "engine/core/message_pump.h"
#include "engine/host/lifecycle.h"
#include "engine/host/menu.h"
#include "engine/host/window_proc.h"
#include "platform/headless/headless_window.h"
#include "platform/services.h"
#include "tests/support/game_folder.h"
#include "tests/support/script_harness.h"

namespace zorv::testing {
namespace {

using namespace engine;
using platform::Message;
using platform::MsgKind;

void handle(Engine& e, std::initializer_list<Message> messages) {
  for (const Message& m : messages) windowProc(e, m);
}

// Alt+Enter and F11 switch between full screen and the window; Escape is a right click (so it too
// only ends the reading modes while one runs).
TEST(WindowProc, KeysReadersExpect) {
  ScriptHarness h;
  Engine& e = h.engine();
  ReaderState& reader = e.reader;
  namespace key = platform::key;
  handle(e, {{MsgKind::KeyDown, key::F11, 0}});
  EXPECT_TRUE(reader.fullScreen);
  handle(e, {{MsgKind::KeyDown, key::Enter, key::kWithAlt}});
  EXPECT_FALSE(reader.fullScreen);
  handle(e, {{MsgKind::KeyDown, key::Enter, 0}});  // Enter alone clicks as a typed character, not here
  EXPECT_FALSE(reader.fullScreen);

  handle(e, {{MsgKind::MouseMove, 70, 80}, {MsgKind::KeyDown, key::Escape, 0}});
  EXPECT_TRUE(reader.rightClicked);
  EXPECT_EQ(reader.clickX, 70);
  reader.rightClicked = false;
  reader.skipMode = true;
  handle(e, {{MsgKind::KeyDown, key::Escape, 0}});
  EXPECT_FALSE(reader.rightClicked);
  EXPECT_FALSE(reader.skipMode);
}

TEST(WindowProc, ClicksAndReadingModes) {
  ScriptHarness h;
  Engine& e = h.engine();
  ReaderState& reader = e.reader;

  reader.autoMode = true;
  handle(e, {{MsgKind::LButtonDown, 5, 6}, {MsgKind::LButtonUp, 7, 8}});
  EXPECT_FALSE(reader.clicked);  // the release only switched auto mode off
  EXPECT_FALSE(reader.autoMode);
  EXPECT_EQ(reader.clickX, 5);
  handle(e, {{MsgKind::LButtonUp, 9, 10}});
  EXPECT_TRUE(reader.clicked);
  EXPECT_EQ(reader.clickX, 9);
  EXPECT_EQ(reader.clickY, 10);

  reader.clicked = false;
  reader.skipMode = true;
  handle(e, {{MsgKind::Char, 'a', 0}});
  EXPECT_FALSE(reader.clicked);
  handle(e, {{MsgKind::Char, ' ', 0}});
  EXPECT_TRUE(reader.clicked);
  EXPECT_TRUE(reader.skipMode);  // space and Enter click without switching the modes off
  reader.clicked = false;
  handle(e, {{MsgKind::Char, '\r', 0}});
  EXPECT_TRUE(reader.clicked);

  handle(e, {{MsgKind::RButtonUp, 1, 2}});
  EXPECT_FALSE(reader.rightClicked);
  EXPECT_FALSE(reader.skipMode);
  handle(e, {{MsgKind::RButtonUp, 3, 4}, {MsgKind::MouseMove, 30, 40}});
  EXPECT_TRUE(reader.rightClicked);
  EXPECT_EQ(reader.mouseX, 30);
  EXPECT_EQ(reader.lastMessage, MsgKind::MouseMove);
}

TEST(Menu, SettingsAndCheckMarks) {
  ScriptHarness h;
  Engine& e = h.engine();
  buildMenuBar(e);
  platform::MenuBar& bar = e.platform.window().menuBar();
  ReaderState& reader = e.reader;

  menuCommand(e, menu::kSpeedSlow);
  EXPECT_EQ(reader.textSpeed, 0);
  EXPECT_TRUE(bar.isChecked(menu::kSpeedSlow));
  EXPECT_FALSE(bar.isChecked(menu::kSpeedSlow + 1));
  menuCommand(e, menu::kSpeedFast);
  EXPECT_EQ(reader.textSpeed, 2);
  EXPECT_FALSE(bar.isChecked(menu::kSpeedSlow));

  menuCommand(e, menu::kWaveOff);
  EXPECT_FALSE(reader.waveEnabled);
  EXPECT_TRUE(bar.isChecked(menu::kWaveOff));
  EXPECT_FALSE(bar.isChecked(menu::kWaveOn));

  reader.autoclick = true;
  menuCommand(e, menu::kPageAtATime);
  EXPECT_FALSE(reader.pageAtATime);  // no effect while autoclick runs
  reader.autoclick = false;
  menuCommand(e, menu::kPageAtATime);
  EXPECT_TRUE(reader.pageAtATime);
  EXPECT_TRUE(bar.isChecked(menu::kPageAtATime));
  EXPECT_FALSE(bar.isChecked(menu::kDefaultDisplay));
  menuCommand(e, menu::kDefaultDisplay);
  EXPECT_FALSE(reader.pageAtATime);

  menuCommand(e, menu::kSkipToChoice);
  menuCommand(e, menu::kAutoMode);
  EXPECT_TRUE(reader.skipMode);
  EXPECT_TRUE(reader.autoMode);

  reader.fontTable[0] = "Face A";
  e.text.defaultFontName = "Default Face";
  bar.insertItem(1, 0, "Face A", 0);
  menuCommand(e, 0);
  EXPECT_EQ(reader.menuFontName, "Face A");
  EXPECT_TRUE(bar.isChecked(0));
  EXPECT_FALSE(bar.isChecked(menu::kDefaultFont));
  menuCommand(e, 7);  // no face listed under this id
  EXPECT_EQ(reader.menuFontName, "Face A");
  menuCommand(e, menu::kDefaultFont);
  EXPECT_EQ(reader.menuFontName, "Default Face");
  EXPECT_FALSE(bar.isChecked(0));
  EXPECT_TRUE(bar.isChecked(menu::kDefaultFont));

  e.script.versionLine1 = "one";
  e.script.versionLine2 = "two";
  menuCommand(e, menu::kVersion);
  EXPECT_EQ(h.lines("msgbox"), std::vector<std::string>{"バージョン情報\tone\\ntwo"});
}

TEST(Menu, FullScreenAndTheMenuStrip) {
  ScriptHarness h;
  Engine& e = h.engine();
  buildMenuBar(e);
  platform::Window& window = e.platform.window();
  window.attachMenu(true);
  menuCommand(e, menu::kFullScreen);
  EXPECT_TRUE(e.reader.fullScreen);
  EXPECT_TRUE(window.fullScreen());
  EXPECT_TRUE(window.menuBar().isChecked(menu::kFullScreen));
  EXPECT_FALSE(window.menuBar().isChecked(menu::kWindowed));
  // The mouse move posted at the top shows the menu bar; below the strip it goes again.
  while (pumpOneMessage(e)) {
  }
  EXPECT_TRUE(window.menuAttached());
  EXPECT_FALSE(e.host.menuHidden);
  handle(e, {{MsgKind::MouseMove, 100, 200}});
  EXPECT_FALSE(window.menuAttached());
  handle(e, {{MsgKind::MouseMove, 100, 19}});
  EXPECT_TRUE(window.menuAttached());

  menuCommand(e, menu::kWindowed);
  EXPECT_FALSE(e.reader.fullScreen);
  EXPECT_FALSE(window.fullScreen());
  EXPECT_TRUE(window.menuAttached());
  EXPECT_TRUE(window.menuBar().isChecked(menu::kWindowed));
  handle(e, {{MsgKind::MouseMove, 100, 200}});
  EXPECT_TRUE(window.menuAttached());  // windowed, the bar stays
}

// 画面いっぱい / 整数倍: one checked, the window told, and the choice kept for the next run in the
// reader's own settings beside what else the file holds.
TEST(Menu, ThePicturesFitIsTheReadersAndKept) {
  TempFolder config("config");
  ScopedEnv home("XDG_CONFIG_HOME", config.path());
  config.write("zorvel/zorvel.conf", "# banks\nsoundfont=/games/bank.sf2\n");
  auto fitAfterStart = [](ScriptHarness& h) {
    buildMenuBar(h.engine());
    return dynamic_cast<platform::HeadlessWindow&>(h.engine().platform.window()).pictureFit();
  };
  {
    ScriptHarness h;
    EXPECT_EQ(fitAfterStart(h), platform::PictureFit::FillScreen);
    const platform::MenuBar& bar = h.engine().platform.window().menuBar();
    EXPECT_TRUE(bar.isChecked(menu::kFillScreen));
    EXPECT_FALSE(bar.isChecked(menu::kWholeSteps));
    menuCommand(h.engine(), menu::kWholeSteps);
    EXPECT_TRUE(bar.isChecked(menu::kWholeSteps));
    EXPECT_FALSE(bar.isChecked(menu::kFillScreen));
    EXPECT_TRUE(bar.isChecked(menu::kWindowed));  // the other pair of the same popup is its own
  }
  auto bytes = readFile(config / "zorvel/zorvel.conf");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "# banks\nsoundfont=/games/bank.sf2\nscale=whole\n");
  {
    ScriptHarness h;
    EXPECT_EQ(fitAfterStart(h), platform::PictureFit::WholeSteps);
    EXPECT_TRUE(h.engine().platform.window().menuBar().isChecked(menu::kWholeSteps));
    menuCommand(h.engine(), menu::kFillScreen);
    EXPECT_EQ(dynamic_cast<platform::HeadlessWindow&>(h.engine().platform.window()).pictureFit(),
              platform::PictureFit::FillScreen);
  }
  ScriptHarness h;
  EXPECT_EQ(fitAfterStart(h), platform::PictureFit::FillScreen);
}

TEST(Menu, ScriptsChooseItems) {
  ScriptHarness h;
  buildMenuBar(h.engine());
  Outcome o = h.run("*define\ngame\n*start\nmenu_full\nmov %0, 1\nmenu_click_page\nend\n");
  EXPECT_TRUE(o.ended);
  EXPECT_TRUE(h.engine().reader.fullScreen);
  EXPECT_TRUE(h.engine().reader.pageAtATime);
  EXPECT_FALSE(h.engine().platform.window().fullScreen());  // the shutdown restored the display
}

TEST(ExitConfirmation, NoGoesOnAndYesEnds) {
  ScriptHarness h("close\nanswer no\nsleep 100\nmenu 40001\nanswer yes\n");
  Engine& e = h.engine();
  e.reader.autoMode = e.reader.skipMode = true;
  Outcome o = h.attempt([&] {
    for (int i = 0; i < 1000; ++i) pumpOneMessage(e);
  });
  EXPECT_TRUE(o.ended);
  EXPECT_EQ(h.lines("msgbox"), std::vector<std::string>(2, "終了確認\t終了しますか？"));
  EXPECT_EQ(h.lines("answer"), (std::vector<std::string>{"no", "yes"}));
  EXPECT_FALSE(e.reader.autoMode);
  EXPECT_FALSE(e.reader.skipMode);
}

TEST(MouseCursor, FromAFileAndBackToTheArrow) {
  GameFolder folder;
  auto cur = readFile(std::string(ZORV_SOURCE_DIR) + "/fuzz/seeds/cursor_fuzz/alpha.cur");
  ASSERT_TRUE(cur);
  folder.write("hand.cur", std::string(cur->begin(), cur->end()));
  folder.write("bad.cur", "not a cursor");
  ScriptHarness h;
  Engine& e = h.engine();
  Outcome o = h.run("*define\nmousecursor \"hand.cur\"\ngame\n*start\nmov %0, 1\nend\n");
  EXPECT_EQ(o.message, "");
  ASSERT_TRUE(e.host.scriptCursor);
  auto hand = e.host.scriptCursor;
  h.run("*define\nmousecursor \"bad.cur\"\ngame\n*start\nend\n");
  EXPECT_EQ(e.host.scriptCursor, hand);  // not a cursor: the one shown stays
  h.run("*define\nmousecursor off\ngame\n*start\nend\n");
  EXPECT_FALSE(e.host.scriptCursor);

  struct Case {
    const char* operand;
    const char* message;
  } cases[] = {
      {"\"missing.cur\"", "カーソルファイルが見つかりません。"},
      {"orange", "mousecursorのパラメータは、offかファイル名です。"},
  };
  for (const Case& c : cases) {
    Outcome bad = h.run("*define\nmousecursor " + std::string(c.operand) + "\ngame\n");
    EXPECT_EQ(bad.title, "エラー");
    EXPECT_EQ(bad.message, c.message);
  }
}

// A cursor is found as pictures are: either separator, any ASCII case.
TEST(MouseCursor, FoundInAnyCaseWithEitherSeparator) {
  GameFolder folder;
  auto cur = readFile(std::string(ZORV_SOURCE_DIR) + "/fuzz/seeds/cursor_fuzz/alpha.cur");
  ASSERT_TRUE(cur);
  folder.write("sub/hand.cur", std::string(cur->begin(), cur->end()));
  folder.write("HAND.CUR", std::string(cur->begin(), cur->end()));
  for (const char* name : {"hand.cur", "sub\\HAND.CUR", "SUB/Hand.Cur"}) {
    SCOPED_TRACE(name);
    ScriptHarness h;
    Outcome o = h.run("*define\nmousecursor \"" + std::string(name) + "\"\ngame\n*start\nend\n");
    EXPECT_EQ(o.message, "");
    EXPECT_TRUE(h.engine().host.scriptCursor);
  }
}

// A device or a FIFO named as the cursor is a missing cursor file, reported at once; a file over the
// limit of a cursor is one that is no cursor, so the cursor shown stays.
TEST(MouseCursor, OnlyRegularFilesWithinTheLimit) {
  GameFolder folder;
  ASSERT_EQ(::mkfifo((folder.path() + "/fifo.cur").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", folder.path() + "/zero.cur");
  auto cur = readFile(std::string(ZORV_SOURCE_DIR) + "/fuzz/seeds/cursor_fuzz/alpha.cur");
  ASSERT_TRUE(cur);
  folder.write("big.cur", std::string(cur->begin(), cur->end()));
  std::filesystem::resize_file(folder.path() + "/big.cur", kSettingsFileLimit + 1);
  for (const char* name : {"/dev/zero", "fifo.cur", "zero.cur"}) {
    SCOPED_TRACE(name);
    ScriptHarness h;
    Outcome o = h.run("*define\nmousecursor \"" + std::string(name) + "\"\ngame\n");
    EXPECT_EQ(o.message, "カーソルファイルが見つかりません。");
  }
  ScriptHarness h;
  EXPECT_EQ(h.run("*define\nmousecursor \"big.cur\"\ngame\n*start\nend\n").message, "");
  EXPECT_FALSE(h.engine().host.scriptCursor);
}

// A cursor file only in the archives: asked for by the name the script wrote (Shift-JIS), and its
// extracted copy deleted once read.
TEST(MouseCursor, FromTheArchivesThroughACopy) {
  GameFolder folder;
  auto cur = readFile(std::string(ZORV_SOURCE_DIR) + "/fuzz/seeds/cursor_fuzz/alpha.cur");
  ASSERT_TRUE(cur);
  folder.write("../archived.cur", std::string(cur->begin(), cur->end()));
  ScriptHarness h;
  Engine& e = h.engine();
  // Each hook call leaves a line in the engine's own transcript.
  e.hooks.archives.standIn("test", [](Engine& asking, std::string& name) {
    if (name.find(".cur") == std::string::npos) return false;  // the reset's click-wait cursors
    asking.platform.transcript().noteSjis("asked", {name});
    name = "../copy.cur";
    return std::filesystem::copy_file("../archived.cur", name);
  });
  EXPECT_EQ(h.run("*define\nmousecursor \"手.cur\"\ngame\n*start\nend\n").message, "");
  EXPECT_EQ(h.lines("asked"), std::vector<std::string>{"手.cur"});
  EXPECT_TRUE(e.host.scriptCursor);
  EXPECT_FALSE(std::filesystem::exists("../copy.cur"));
}

TEST(Startup, DefineresetReadsTheChangedScenario) {
  GameFolder folder;
  folder.write("0.txt", sjis("*define\nnumalias a, 1\ngame\n*start\nmov %0, 5:mov %300, 6\n「一回目」\ndefinereset\n"));
  ScriptHarness h;
  Engine& e = h.engine();
  buildMenuBar(e);
  // The font menu lists the faces of the glyph service: here only the pinned file's family.
  ScopedEnv font("ZORV_FONT_FILE", "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf");
  Outcome first = h.attempt([&] { startupSequence(e); });
  EXPECT_FALSE(first.ended);
  EXPECT_EQ(h.num(0), 5);
  EXPECT_TRUE(e.platform.window().visible());

  folder.write("0.txt", sjis("*define\nnumalias a, 2\ngame\n*start\nmov %1, a\n「二回目」\nend\n"));
  e.reader.textSpeed = 2;
  Outcome second = h.attempt([&] { startupSequence(e); });
  EXPECT_TRUE(second.ended);
  EXPECT_EQ(second.boxes, 0);
  EXPECT_EQ(h.num(0), 0);    // the start-up sequence cleared the variables
  EXPECT_EQ(h.num(300), 0);  // globals too, unless their file restores them
  EXPECT_EQ(h.num(1), 2);    // the new define block ran
  EXPECT_EQ(e.reader.textSpeed, 1);
  EXPECT_EQ(h.lines("text"), (std::vector<std::string>{"「一回目」", "「二回目」"}));
  // The font list is built once per run: the second start-up added no second copy.
  const auto& items = e.platform.window().menuBar().entries()[1].items;
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].label, sjis("IPAゴシック"));
  EXPECT_EQ(items[0].id, 0);
  EXPECT_EQ(items[1].id, menu::kDefaultFont);
}

// A second run of a game (headless here: the window's own one-copy lock is not taken) finds the game
// folder held.
TEST(Startup, ASecondCopyShowsTheStartupErrorAndEnds) {
  GameFolder folder;
  auto held = platform::InstanceLock::acquireFolder(folder.path());
  ASSERT_TRUE(held);
  ScriptHarness h;
  Outcome o = h.attempt([&] { programStart(h.engine()); });
  EXPECT_TRUE(o.ended);
  EXPECT_EQ(o.title, "起動エラー");
  EXPECT_EQ(o.text, "同時に二つ実行しないでください");
  EXPECT_TRUE(h.lines("text").empty());
}

TEST(Startup, ErrorsInTheDefineBlockEndTheProgramThroughTheShutdown) {
  GameFolder folder;
  folder.write("0.txt", "*define\nbadword\n");
  ScriptHarness h;
  h.engine().hooks.writeAtExit = {
      [](Engine& e) { errorBox(e, "t", "a failure while writing is not reported"); },
      [](Engine& e) { e.platform.transcript().note("exit", {"written"}); },
  };
  Outcome o = h.attempt([&] { programStart(h.engine()); });
  EXPECT_TRUE(o.ended);
  EXPECT_EQ(o.boxes, 1);
  EXPECT_EQ(o.message, "不正な命令\"badword\"です。");
  EXPECT_EQ(h.lines("exit").size(), 1u);
  EXPECT_FALSE(h.engine().platform.window().visible());
  // The temporary folder was made private to the user and removed again, being empty.
  EXPECT_FALSE(h.engine().tempFolder.empty());
  EXPECT_FALSE(std::filesystem::exists(h.engine().tempFolder));
}

TEST(Startup, TheTemporaryFolderIsNotTakenFromSomeoneElse) {
  GameFolder folder;
  folder.write("0.txt", "*define\ngame\n*start\nend\n");
  std::string path = folder.tempPath() + "/Zorv-" + std::to_string(::getuid());
  std::filesystem::create_directory(folder.tempPath() + "/elsewhere");
  std::filesystem::create_directory_symlink(folder.tempPath() + "/elsewhere", path);
  ScriptHarness h;
  Outcome o = h.attempt([&] { programStart(h.engine()); });
  EXPECT_TRUE(o.ended);
  EXPECT_EQ(o.boxes, 0);
  EXPECT_TRUE(h.engine().tempFolder.empty());
  EXPECT_TRUE(std::filesystem::exists(folder.tempPath() + "/elsewhere"));
}

}  // namespace
}  // namespace zorv::testing
