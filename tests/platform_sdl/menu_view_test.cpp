#include "platform/sdl/menu_view.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/message.h"
#include "platform/png_file.h"
#include "platform/sdl/key_map.h"

namespace zorv::platform {
namespace {

// Without a text renderer a label is 6 units per byte wide, so the geometry is known: entry 0
// "画面" spans x 0..39, entry 1 "文字速度" 40..103, the bar command "終了" 104..143. Items start at
// y 23 and are 18 units high.
struct MenuViewTest : ::testing::Test {
  MenuBar bar;
  MenuView view{nullptr};
  void SetUp() override {
    size_t screen = bar.addPopup("\x89\xe6\x96\xca");
    bar.addItem(screen, "\x83t\x83\x8b\x83X\x83N\x83\x8a\x81[\x83\x93", 40002);
    bar.addItem(screen, "\x83\x45\x83\x42\x83\x93\x83h\x83\x45", 40003, true);
    size_t speed = bar.addPopup("\x95\xb6\x8e\x9a\x91\xac\x93x");
    bar.addItem(speed, "\x92\xe1\x91\xac", 40014);
    bar.addItem(speed, "\x95\x81\x92\xca", 40015, true);
    bar.addItem(speed, "\x8d\x82\x91\xac", 40016);
    bar.addCommand("\x8fI\x97\xb9", 40001);
    view.setArea(640, 500);
  }
  int32_t keys(std::initializer_list<int32_t> vks) {
    int32_t command = 0;
    for (int32_t vk : vks) {
      MenuInput in = view.key(bar, vk);
      EXPECT_TRUE(in.consumed) << "key " << vk;
      if (in.command) command = in.command;
    }
    return command;
  }
};

TEST_F(MenuViewTest, ClickEntryThenItemChoosesIt) {
  MenuInput in = view.pointerDown(bar, 12, 10);
  EXPECT_TRUE(in.consumed);
  EXPECT_TRUE(view.popupOpen());
  EXPECT_EQ(view.pointerUp(bar, 12, 10).command, 0);  // releasing on the entry keeps the popup open
  EXPECT_TRUE(view.pointerMove(bar, 30, 44).consumed);
  EXPECT_TRUE(view.pointerDown(bar, 30, 44).consumed);
  EXPECT_EQ(view.pointerUp(bar, 30, 44).command, 40003);
  EXPECT_FALSE(view.active());
  // Press on the entry, drag to an item, release: the same choice in one stroke.
  view.pointerDown(bar, 50, 10);
  view.pointerMove(bar, 60, 30);
  EXPECT_EQ(view.pointerUp(bar, 60, 30).command, 40014);
}

TEST_F(MenuViewTest, BarCommandActsAtOnce) {
  MenuInput in = view.pointerDown(bar, 110, 10);
  EXPECT_TRUE(in.consumed);
  EXPECT_EQ(in.command, 40001);
  EXPECT_FALSE(view.active());
}

TEST_F(MenuViewTest, ClickElsewhereOnlyClosesTheMenu) {
  view.pointerDown(bar, 12, 10);
  EXPECT_TRUE(view.pointerDown(bar, 300, 300).consumed);  // taken: it is not a click on the picture
  EXPECT_FALSE(view.active());
  EXPECT_FALSE(view.pointerDown(bar, 300, 300).consumed);  // the next one is the picture's
  // The strip itself belongs to the menu even beside the entries; the entry clicked twice closes.
  EXPECT_TRUE(view.pointerDown(bar, 600, 5).consumed);
  view.pointerDown(bar, 12, 10);
  view.pointerDown(bar, 12, 10);
  EXPECT_FALSE(view.active());
}

TEST_F(MenuViewTest, PointerSlidingAlongTheBarSwitchesPopups) {
  view.pointerDown(bar, 12, 10);
  view.pointerMove(bar, 60, 10);
  EXPECT_EQ(view.popupRect(bar).x, 40);  // now the second entry's popup
  view.pointerMove(bar, 110, 10);        // the bar command: no popup, still tracking
  EXPECT_FALSE(view.popupOpen());
  EXPECT_TRUE(view.active());
  view.pointerMove(bar, 12, 10);
  EXPECT_TRUE(view.popupOpen());
}

TEST_F(MenuViewTest, KeyboardSequences) {
  struct Case {
    const char* name;
    std::initializer_list<int32_t> keys;
    int32_t command;
  } cases[] = {
      {"F10 Down Enter", {key::F10, key::Down, key::Enter}, 40002},
      {"Alt Down Down Enter", {key::Alt, key::Down, key::Down, key::Enter}, 40003},
      {"Up opens at the last item", {key::F10, key::Up, key::Enter}, 40003},
      {"Down wraps", {key::F10, key::Down, key::Down, key::Down, key::Enter}, 40002},
      {"Right then open", {key::F10, key::Right, key::Down, key::Enter}, 40014},
      {"an open popup follows Right", {key::F10, key::Down, key::Right, key::Down, key::Enter}, 40015},
      {"Enter on the bar command", {key::F10, key::Right, key::Right, key::Enter}, 40001},
      {"Left wraps to the end", {key::F10, key::Left, key::Enter}, 40001},
      {"Enter on a popup entry opens it", {key::F10, key::Enter, key::Enter}, 40002},
      {"letters are held back", {key::F10, 'A', key::Space, key::Down, key::Enter}, 40002},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view.close();
    EXPECT_EQ(keys(c.keys), c.command);
    EXPECT_FALSE(view.active());
  }
}

// What self-voicing says of the menu: the highlighted entry, then the highlighted item of its popup,
// a checked one with its check; nothing once the menu lets go.
TEST_F(MenuViewTest, FocusLabelIsWhatTheHighlightRestsOn) {
  EXPECT_EQ(view.focusLabel(bar), "");
  struct Step {
    int32_t vk;
    const char* label;
  } steps[] = {
      {key::F10, "\x89\xe6\x96\xca"},                                                   // 画面
      {key::Right, "\x95\xb6\x8e\x9a\x91\xac\x93x"},                                  // 文字速度
      {key::Down, "\x92\xe1\x91\xac"},                                                  // 低速
      {key::Down, "\x95\x81\x92\xca\x81""A\x91I\x91\xf0\x92\x86"},                  // 普通、選択中
      {key::Right, "\x8fI\x97\xb9"},                                                     // 終了
  };
  for (const Step& s : steps) {
    keys({s.vk});
    EXPECT_EQ(view.focusLabel(bar), s.label) << "after key " << s.vk;
  }
  keys({key::Escape});
  EXPECT_EQ(view.focusLabel(bar), "");
}

TEST_F(MenuViewTest, EscapeBacksOutAndInactiveKeysPassThrough) {
  EXPECT_FALSE(view.key(bar, key::Down).consumed);  // not active: the program's key
  keys({key::F10, key::Down, key::Escape});
  EXPECT_FALSE(view.popupOpen());
  EXPECT_TRUE(view.active());
  keys({key::Escape});
  EXPECT_FALSE(view.active());
  keys({key::F10, key::F10});
  EXPECT_FALSE(view.active());
}

TEST_F(MenuViewTest, ModelChangesUnderAnOpenMenu) {
  keys({key::F10, key::Right, key::Right});  // the bar command is highlighted
  bar.remove(40001);
  EXPECT_FALSE(view.key(bar, key::Enter).consumed);  // it went away, and the menu with it
  EXPECT_FALSE(view.active());

  keys({key::F10, key::Down, key::Down});  // second item of the first popup highlighted
  bar.remove(40003);
  EXPECT_EQ(keys({key::Enter}), 40002);  // the highlight stays within what is left
  keys({key::F10, key::Down});
  bar.remove(40002);  // the open popup is now empty
  view.look(bar);
  EXPECT_FALSE(view.popupOpen());
  keys({key::Escape});
  EXPECT_FALSE(view.active());
}

TEST_F(MenuViewTest, LongPopupScrollsToTheHighlight) {
  size_t fonts = bar.addPopup("font");
  for (int i = 0; i < 100; ++i) bar.addItem(fonts, "face", i + 1);
  view.setArea(640, 200);  // room for (200 - 20 - 6) / 18 = 9 items
  EXPECT_EQ(view.popupRect(bar).h, 0);
  keys({key::F10, key::Left, key::Up});  // the last entry, opened at its last item
  Rect r = view.popupRect(bar);
  EXPECT_EQ(r.h, 9 * 18 + 6);
  // The last visible row is item 100.
  EXPECT_EQ(view.pointerUp(bar, r.x + 10, r.y + 3 + 8 * 18 + 5).command, 100);
  keys({key::F10, key::Left, key::Down});
  view.wheel(bar, 1000);  // scrolled to the end, not past it
  r = view.popupRect(bar);
  EXPECT_EQ(view.pointerUp(bar, r.x + 10, r.y + 3 + 5).command, 92);
}

// Commands of 60 units each (ten bytes) would take 76 with the usual room around them: nine or ten
// of them close up to reach the strip's right end and no further, and leave the status its place.
TEST(MenuViewFit, ABarWiderThanTheStripClosesUpToFitItAndTheStatus) {
  // A command on the bar acts as the button goes down.
  auto clickAt = [](MenuView& view, const MenuBar& bar, int x) { return view.pointerDown(bar, x, 10).command; };
  MenuBar bar;
  MenuView view{nullptr};
  view.setArea(640, 480);
  for (int32_t id = 1; id <= 10; ++id) bar.addCommand("ABCDEFGHIJ", id);
  // Ten of 64 units: 2 on each side.
  EXPECT_EQ(clickAt(view, bar, 1), 1);
  EXPECT_EQ(clickAt(view, bar, 576 + 63), 10);
  EXPECT_EQ(clickAt(view, bar, 320), 6);

  // Nine, beside a status of 36 + 16 units: they end at 9 x 64 = 576, short of it.
  bar.remove(10);
  bar.setStatus("STATUS");
  EXPECT_EQ(clickAt(view, bar, 575), 9);
  EXPECT_EQ(clickAt(view, bar, 600), 0);
  // Without the status they take their usual room again.
  bar.setStatus("");
  EXPECT_EQ(clickAt(view, bar, 8 * 76 + 1), 9);
}

// The strip of the drawing tests: the screen popup, its full-screen item first.
MenuBar screenMenu() {
  MenuBar bar;
  size_t e = bar.addPopup("\x89\xe6\x96\xca");
  bar.addItem(e, "\x83t\x83\x8b\x83X\x83N\x83\x8a\x81[\x83\x93", 40002);
  return bar;
}

TEST(MenuViewDrawing, StripLabelsHighlightAndCheckMarks) {
  std::string why;
  auto text = TextRenderer::create(&why);
  ASSERT_TRUE(text) << why;
  MenuBar bar = screenMenu();
  bar.addItem(0, "\x83\x45\x83\x42\x83\x93\x83h\x83\x45", 40003, true);
  MenuView view(text.get());
  view.setArea(640, 500);
  Canvas c;
  view.drawStrip(bar, c, 2);
  ASSERT_EQ(c.width, 1280);
  ASSERT_EQ(c.height, 40);
  auto inkIn = [&](int x0, int y0, int x1, int y1, uint32_t background) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += c.at(x, y) != background;
    return n;
  };
  EXPECT_GT(inkIn(0, 0, 80, 38, 0xFFF0F0F0), 20);   // the label of the first entry
  EXPECT_EQ(inkIn(200, 0, 1280, 38, 0xFFF0F0F0), 0);  // nothing right of the entries

  uint64_t before = view.look(bar);
  view.key(bar, key::F10);
  view.key(bar, key::Down);
  EXPECT_NE(view.look(bar), before);
  view.drawStrip(bar, c, 1);
  EXPECT_EQ(c.at(2, 2), 0xFF3875D7u);  // the open entry is highlighted

  view.drawPopup(bar, c, 1);
  Rect r = view.popupRect(bar);
  ASSERT_EQ(c.width, r.w);
  // Row 0 (highlighted, unchecked) and row 1 (checked): ink in the check column only on row 1.
  auto checkInk = [&](int row, uint32_t background) {
    int n = 0;
    for (int y = 3 + row * 18; y < 3 + (row + 1) * 18; ++y)
      for (int x = 2; x < 19; ++x) n += c.at(x, y) != background;
    return n;
  };
  EXPECT_EQ(checkInk(0, 0xFF3875D7u), 0);
  EXPECT_GT(checkInk(1, 0xFFFFFFFFu), 10);
}

// The reading mode that runs stands at the strip's right end, and goes again with it; the strip is
// compared with its golden picture (written to the build folder when it differs).
TEST(MenuViewDrawing, TheReadingModeAtTheStripsRightEnd) {
  std::string why;
  auto text = TextRenderer::create(&why);
  ASSERT_TRUE(text) << why;
  MenuBar bar = screenMenu();
  bar.addCommand("\x8fI\x97\xb9", 40001);
  MenuView view(text.get());
  view.setArea(640, 500);
  Canvas c;
  auto inkRight = [&] {
    int n = 0;
    for (int y = 0; y < c.height - 1; ++y)
      for (int x = 500; x < c.width; ++x) n += c.at(x, y) != 0xFFF0F0F0u;
    return n;
  };
  view.drawStrip(bar, c, 1);
  EXPECT_EQ(inkRight(), 0);
  const uint64_t before = view.look(bar);
  bar.setStatus("\x83\x58\x83\x4c\x83\x62\x83\x76");  // スキップ
  EXPECT_NE(view.look(bar), before) << "the strip is drawn again";
  view.drawStrip(bar, c, 1);
  EXPECT_GT(inkRight(), 20);
  std::vector<uint32_t> rgb(c.pixels.size());
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = c.pixels[i] & 0xFFFFFFu;
  const std::string golden = std::string(ZORV_SOURCE_DIR) + "/tests/platform_sdl/golden/strip-skip.png";
  auto want = readPng(golden);
  if (!want || want->pixels != rgb) {
    const std::string actual = std::string(ZORV_BINARY_DIR) + "/strip-skip.png";
    writePng(actual, rgb.data(), c.width, c.height);
    ADD_FAILURE() << "the strip differs from " << golden << "; this run's is " << actual;
  }
  bar.setStatus("");
  view.drawStrip(bar, c, 1);
  EXPECT_EQ(inkRight(), 0);
}

}  // namespace
}  // namespace zorv::platform
