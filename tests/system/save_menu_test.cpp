// Saving and loading as a reader does it: a right click, the menu's save or load entry, the slot
// menu, a slot, the confirmation; all on the real slot files of the game folder, driven by tapes on
// the headless engine, pictures compared exactly.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>

#include "common/byte_io.h"
#include "engine/script/script_snapshot.h"
#include "engine/system/save_game.h"
#include "engine/system/save_slots.h"
#include "engine/text/lookback.h"
#include "platform/png_file.h"
#include "tests/graphics/pictures.h"
#include "tests/media/sound_fixtures.h"
#include "tests/platform_glyphs/installed_fonts.h"
#include "tests/support/game_folder.h"
#include "tests/support/script_harness.h"
#include "tests/support/golden_picture.h"

namespace zorv::testing {
namespace {

namespace fs = std::filesystem;
using namespace engine;

// The right-click menu's six entries span x = 216..423, entry i y = 156 + 28i .. 183 + 28i; the
// yes/no box's "はい" x = 216..293, "いいえ" x = 372..449, both y = 268..295. The slot menu of nine
// slots: slot i (from 1) at y = 128 + 28i .. 155 + 28i, x = 99..541.
const std::string kMenu =
    "rmenu \"ウィンドウを消す\",windowerase,\"回想\",lookback,\"セーブ\",save,\"ロード\",load,"
    "\"スキップ\",skip,\"最初に戻る\",reset\n"
    "menuselectvoice \"\",\"\",\"\",\"\",\"re.wav\",\"\",\"\"\n";
// Every event comes half a second after the last, so that each has been handled (the text drawn,
// the menu shown) before the next; a state between events k and k + 1 is seen at between(k).
constexpr uint32_t kStep = 500;
uint32_t between(int k) { return kStep * static_cast<uint32_t>(k) + kStep / 2; }
std::string step(const std::string& event) { return "sleep " + std::to_string(kStep) + "\n" + event + "\n"; }
const std::string kRight = step("rclick 600 400");
const std::string kClick = step("click 600 400");
const std::string kSave = step("click 300 226");
const std::string kLoad = step("click 300 254");
const std::string kSlot1 = step("click 300 170");
const std::string kSlot2 = step("click 300 198");
const std::string kYes = step("click 240 280");
const std::string kNo = step("click 400 280");
const std::string kAway = step("move 600 450");  // below every slot and button

std::string game(const std::string& body) { return "*define\n" + kMenu + "game\n*start\n" + body + "\nend\n"; }

std::vector<uint8_t> bytesOf(const std::string& path) { return readFile(path).value_or(std::vector<uint8_t>{}); }

// The scenario's part of a slot file.
ScriptSnapshot scriptOf(const std::vector<uint8_t>& file) {
  SavedGame g;
  ScriptSnapshot s;
  Serializer io = Serializer::loading(file);
  syncSavedGame(io, g, s);
  return s;
}

// Where the line starting with `utf8Line` begins in the engine's scenario text.
int32_t lineAt(ScriptHarness& h, std::string_view utf8Line) {
  const size_t at = h.script().text.bytes.find("\n" + sjis(utf8Line));
  return at == std::string::npos ? -1 : static_cast<int32_t>(at + 1);
}

int count(const std::vector<std::string>& lines, std::string_view part) {
  return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                        [&](const std::string& l) { return l.find(part) != std::string::npos; }));
}

class SaveMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(requireIpaFonts());
    game_.write("re.wav", waveBytes({}, 441, sine(440, 44100)));
  }
  std::string slot(int n) const { return game_.path() + "/save" + std::to_string(n) + ".dat"; }

  ScopedEnv font_{"ZORV_FONT_FILE", kIpaGothic};
  GameFolder game_;
};

// Saved mid-page (at the wait after "あいう"): the file holds the state of the page's top, byte for
// byte what the page-top snapshot serialises to, and the page comes back as it was.
TEST_F(SaveMenu, SavingWritesThePageTopAndGivesThePageBack) {
  // Events: 1 the first click, 2 the right click, 3 save, 4 slot 1, 5 yes.
  ScriptHarness h(kClick + kRight + kSave + kSlot1 + kYes, 1000);
  for (int k : {1, 4, 5}) h.snapshotAt(between(k));
  const Outcome o = h.run(game("bg #305070,1\nmov %5,7\nあいう@えお\\\nmov %5,8\nかき@\nmov %1,1"));
  EXPECT_EQ(o.title + o.message, "");
  EXPECT_EQ(h.lines("save"), std::vector<std::string>{"save1.dat\twritten"});
  // Still on the saved page: its top is what the file must hold.
  const std::vector<uint8_t> file = bytesOf(slot(1));
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(file, savedGameBytes(h.engine()));
  const ScriptSnapshot saved = scriptOf(file);
  EXPECT_EQ(saved.position, lineAt(h, "あいう@"));
  EXPECT_EQ(saved.num[5], 7);
  // The confirmation over the slot menu, then the page as it stood before the menu.
  EXPECT_EQ(compareGolden(h.snapshot(between(4)), "tests/system/golden/menu-confirm-save.png"), "");
  EXPECT_TRUE(samePicture(h.snapshot(between(1)), h.snapshot(between(5))));
  EXPECT_EQ(h.num(1), 0);
  EXPECT_FALSE(h.engine().system.choices.menuMode);
}

// "いいえ" shows the slot menu again, the same as the first time; a right click there returns to the
// page, intact, and the wait goes on; nothing was written.
TEST_F(SaveMenu, NoShowsTheSlotMenuAgainAndARightClickThereReturnsToThePage) {
  // Events: 1 click, 2 right click, 3 save, 4 away, 5 slot 1, 6 no, 7 away, 8 right click, 9 click.
  ScriptHarness h(kClick + kRight + kSave + kAway + kSlot1 + kNo + kAway + kRight + kClick, 1000);
  for (int k : {1, 4, 7, 8}) h.snapshotAt(between(k));
  const Outcome o = h.run(game("bg #305070,1\nあいう@えお\\\nmov %1,1"));
  EXPECT_EQ(o.title + o.message, "");
  EXPECT_FALSE(fs::exists(slot(1)));
  EXPECT_TRUE(h.lines("save").empty());
  EXPECT_TRUE(samePicture(h.snapshot(between(4)), h.snapshot(between(7))));
  EXPECT_FALSE(samePicture(h.snapshot(between(1)), h.snapshot(between(4))));
  EXPECT_TRUE(samePicture(h.snapshot(between(1)), h.snapshot(between(8))));
  EXPECT_EQ(h.num(1), 1);
}

// A slot that cannot be written (a folder in its place) is named in a box; the page comes back and
// the wait still takes its click.
TEST_F(SaveMenu, ASlotThatCannotBeWrittenSaysSoAndThePageComesBack) {
  fs::create_directory(slot(1));
  ScriptHarness h(kClick + kRight + kSave + kSlot1 + kYes + kClick, 1000);
  for (int k : {1, 5}) h.snapshotAt(between(k));
  const Outcome o = h.run(game("bg #305070,1\nあいう@えお\\\nmov %1,1"));
  EXPECT_EQ(o.boxes, 1);
  EXPECT_NE(o.message.find("セーブファイルsave1.datを書き込めませんでした："), std::string::npos) << o.message;
  EXPECT_TRUE(fs::is_directory(slot(1)));
  EXPECT_TRUE(samePicture(h.snapshot(between(1)), h.snapshot(between(5))));
  EXPECT_EQ(h.num(1), 1);
}

// A save from a choice's right click gives the choice back as it was, and it still takes a click.
TEST_F(SaveMenu, ASaveGivesTheChoiceBack) {
  // Events: 1 away, 2 right click, 3 save, 4 slot 1, 5 yes, 6 away, 7 the second item.
  ScriptHarness h(kAway + kRight + kSave + kSlot1 + kYes + kAway + step("click 20 50"), 1000);
  for (int k : {1, 6}) h.snapshotAt(between(k));
  const Outcome o = h.run(game("bg #305070,1\nselect \"あ\",*a,\"い\",*b\n*a\nmov %1,1\nend\n*b\nmov %1,2"));
  EXPECT_EQ(o.title + o.message, "");
  EXPECT_EQ(h.lines("save"), std::vector<std::string>{"save1.dat\twritten"});
  EXPECT_TRUE(samePicture(h.snapshot(between(1)), h.snapshot(between(6))));
  EXPECT_EQ(h.num(1), 2);
}

// A save in one run, a load in the next: the slot menu names the saved slot with its date; an empty
// slot is refused with its sound; "はい" brings back the saved page from its first character with
// its background, standing picture, sprite and music, and the script goes on from there.
TEST_F(SaveMenu, LoadingShowsTheSlotAndResumesTheSavedPage) {
  game_.addPicture("bg.bmp", solidPicture(640, 480, 0x305070));
  game_.addPicture("ch.bmp", solidPicture(120, 300, 0xc09060));
  game_.addPicture("s.bmp", solidPicture(40, 30, 0x20c040));
  game_.write("loop.wav", waveBytes({}, 4410, sine(440, 44100)));
  const std::string script = game(
      "bg \"bg.bmp\",1\nld c,\":c;ch.bmp\",1\nlsp 5,\":c;s.bmp\",100,100\nprint 1\nwaveloop \"loop.wav\"\n"
      "mov %5,7\nあいう@えお\\\nbg #000000,1\ncsp -1\nwavestop\nmov %5,8\nかきく@\\\nmov %1,%5");

  ScriptHarness first(kClick + kRight + kSave + kSlot1 + kYes, 1000);
  first.snapshotAt(between(0));  // the page as it first showed
  Outcome o = first.run(script);
  ASSERT_EQ(o.title + o.message, "");
  ASSERT_TRUE(fs::exists(slot(1)));

  // The date the slot menu shows is the file's, in local time.
  ScopedEnv zone("TZ", "UTC");
  ::tzset();
  struct tm when{};
  when.tm_year = 2026 - 1900;
  when.tm_mon = 11;
  when.tm_mday = 21;
  when.tm_hour = 4;
  when.tm_min = 9;
  const time_t t = ::timegm(&when);
  const struct timespec times[2] = {{t, 0}, {t, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, slot(1).c_str(), times, 0), 0);

  // Events: 1 and 2 clicks to the second page, 3 right click, 4 load, 5 away, 6 slot 2 (refused),
  // 7 slot 1, 8 yes, then four clicks through the pages to the end.
  ScriptHarness second(kClick + kClick + kRight + kLoad + kAway + kSlot2 + kSlot1 + kYes + kClick + kClick + kClick +
                           kClick,
                       1000);
  for (int k : {2, 5, 8}) second.snapshotAt(between(k));
  o = second.run(script);
  ::unsetenv("TZ");
  ::tzset();
  EXPECT_EQ(o.title + o.message, "");
  EXPECT_EQ(second.lines("load"), std::vector<std::string>{"save1.dat"});
  EXPECT_EQ(compareGolden(second.snapshot(between(5)), "tests/system/golden/menu-load-slots.png"), "");
  EXPECT_FALSE(samePicture(second.snapshot(between(2)), second.snapshot(between(8))));
  EXPECT_TRUE(samePicture(first.snapshot(between(0)), second.snapshot(between(8))));
  EXPECT_EQ(compareGolden(second.snapshot(between(8)), "tests/system/golden/loaded-page.png"), "");
  const std::vector<std::string> sounds = second.lines("sound");
  EXPECT_EQ(count(sounds, "play\tre.wav"), 1);
  EXPECT_EQ(count(sounds, "play\tloop.wav\t1"), 2);
  // The saved page was shown again from its start, and the script ran on from there to its end.
  EXPECT_EQ(count(second.lines("text"), "あいう"), 2);
  EXPECT_EQ(second.num(1), 8);
}

// A load from the right-click menu ends whatever was waiting: a choice (its right click opens the
// menu); the script then goes on at the loaded page. Buttons and links give way to the script on
// their own (a right click ends btnwait with -1, a link ends tbtnwait), whose `systemcall load` then
// leaves them for the loaded page.
TEST_F(SaveMenu, ALoadEndsTheWaitItWasMadeIn) {
  game_.addPicture("btn.bmp", solidPicture(100, 50, 0xff0000));
  const std::string page = "bg #305070,1\nmov %5,1\nあいう@\\\nmov %5,2\n";
  const std::string after = "\nmov %1,%0\nend\n";
  // Events 1-4 save at the first page's click wait; 5 and 6 reach the wait after it.
  const std::string saved = kRight + kSave + kSlot1 + kYes + kClick + kClick;
  const std::string load = kLoad + kSlot1 + kYes;
  struct Case {
    const char* name;
    std::string body, tape;
    int loadedAt;  // the event that loaded
    int passed;    // %1 at the end: the answer of the wait after the load
  } cases[] = {
      {"select, loaded from its right click", "select \"あ\",*a,\"い\",*b\n*a\nmov %0,1\ngoto *c\n*b\nmov %0,2\n*c",
       saved + kRight + load + kClick + kClick + step("click 20 50"), 10, 2},
      {"btnwait, loaded by the script after its right click",
       "btndef \"btn.bmp\"\nbtn 1,100,100,50,50,0,0\nbtnwait %0\nif %0 == -1 systemcall load",
       saved + step("rclick 120 120") + step("click 300 170") + kYes + kClick + kClick + step("click 120 120"), 9, 1},
      {"tbtnwait, loaded by the script after its link", "<1あい>と<2うえ>\ntbtnwait %0\nif %0 == 2 systemcall load",
       saved + step("click 100 20") + step("click 300 170") + kYes + kClick + kClick + step("click 30 20"), 9, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(slot(1));
    ScriptHarness h(c.tape, 1000);
    for (int k : {0, c.loadedAt}) h.snapshotAt(between(k));
    const Outcome o = h.run(game(page + c.body + after));
    // Nothing of the wait that gave way is left on the loaded page.
    EXPECT_TRUE(samePicture(h.snapshot(between(0)), h.snapshot(between(c.loadedAt))));
    EXPECT_EQ(o.title + o.message, "");
    EXPECT_EQ(h.lines("save"), std::vector<std::string>{"save1.dat\twritten"});
    EXPECT_EQ(h.lines("load"), std::vector<std::string>{"save1.dat"});
    EXPECT_EQ(count(h.lines("text"), "あいう"), 2);
    EXPECT_EQ(h.num(1), c.passed);
    EXPECT_EQ(h.num(5), 2);
    EXPECT_FALSE(h.engine().system.choices.menuMode);
    EXPECT_FALSE(h.script().loadPerformed);
  }
}

// `selnum` ends its page before it looks for a load, unlike `select`: the loaded history gains an
// empty page, and the saved pages stand one page back.
TEST_F(SaveMenu, ALoadInSelnumEndsAnEmptyPageAfterTheLoadedHistory) {
  // Event 1 ends the first page, 2-5 save at the second page's wait, 6 and 7 reach selnum, 8-11 load
  // from its right click.
  ScriptHarness h(kClick + kRight + kSave + kSlot1 + kYes + kClick + kClick + kRight + kLoad + kSlot1 + kYes, 1000);
  const Outcome o = h.run(game("bg #305070,1\nあ\\\nいう@\\\nselnum %0,\"か\",\"き\"\nmov %1,1"));
  EXPECT_EQ(o.title + o.message, "");
  ASSERT_EQ(h.lines("load"), std::vector<std::string>{"save1.dat"});
  SavedGame saved;
  ScriptSnapshot script;
  const std::vector<uint8_t> file = bytesOf(slot(1));
  Serializer io = Serializer::loading(file);
  syncSavedGame(io, saved, script);
  // Waiting on the loaded page again: its text is drawn after the page selnum ended.
  const LookbackBuffer& lb = h.engine().text.lookback;
  EXPECT_EQ(saved.lookbackPages, 1);
  EXPECT_EQ(lb.pages(), saved.lookbackPages + 1);
  EXPECT_EQ(lb.text().substr(0, saved.lookback.size() + 1), saved.lookback + "\\");
  EXPECT_EQ(lookbackPage(lb, lb.pages() - 1), "");
  EXPECT_EQ(lookbackPage(lb, lb.pages() - 2), sjis("あ"));
  EXPECT_EQ(h.num(1), 0);
}

// The slot menu lights a slot only when the pointer moves: the menu's "セーブ" entry lies over slot 3,
// and the menu opens with no slot lit, until the pointer moves on it.
TEST_F(SaveMenu, ASlotLightsOnlyOnAMove) {
  ScriptHarness h(kRight + kSave + step("move 300 227"), 1000);
  for (int k : {2, 3}) h.snapshotAt(between(k));
  h.run(game("bg #305070,1\nあいう@"));
  auto whitePixels = [&](int k) {
    const platform::ClientImage* shot = h.snapshot(between(k));
    int n = 0;
    for (int y = 212; shot && y < 240; ++y)
      for (int x = 99; x <= 541; ++x) n += shot->at(x, y) == 0xffffffu;
    return shot ? n : -1;
  };
  EXPECT_EQ(whitePixels(2), 0) << "no slot lit when the menu opens";
  EXPECT_GT(whitePixels(3), 20) << "slot 3 lit after the move";
}

// `systemcall save` and `systemcall load` from the script: the same slot menu and confirmation.
TEST_F(SaveMenu, SystemcallSaveAndLoad) {
  // Events: 1 click, 2 slot 1, 3 yes (saved), 4 click, 5 slot 1, 6 yes (loaded); then the loaded
  // page's wait 7, its save menu cancelled 8, the wait 9 and the second load's menu cancelled 10.
  ScriptHarness h(kClick + kSlot1 + kYes + kClick + kSlot1 + kYes + kClick + kRight + kClick + kRight, 1000);
  const Outcome o = h.run(game(
      "bg #305070,1\ninc %5\nあいう@\nsystemcall save\ninc %6\nえお@\nsystemcall load\nmov %1,%6"));
  EXPECT_EQ(o.title + o.message, "");
  EXPECT_EQ(h.lines("save"), std::vector<std::string>{"save1.dat\twritten"});
  EXPECT_EQ(h.lines("load"), std::vector<std::string>{"save1.dat"});
  // %5 and %6 came back as they stood at the saved page's top: the increments before the page ran
  // once, the one after it once more after the load.
  EXPECT_EQ(h.num(5), 1);
  EXPECT_EQ(h.num(1), 1);
  EXPECT_EQ(count(h.lines("text"), "あいう"), 2);
}

}  // namespace
}  // namespace zorv::testing
