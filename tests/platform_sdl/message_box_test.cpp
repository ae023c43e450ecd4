// The message box on its own: answers by key and pointer, text wrapped and scrolled inside the box,
// and a box that stays inside the window at every size and scale.
#include "platform/sdl/message_box.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/message.h"
#include "platform/sdl/view_layout.h"

namespace zorv::platform {
namespace {

constexpr int32_t kTab = 0x09, kEnd = 0x23, kHome = 0x24, kPageDown = 0x22;

TextRenderer* renderer() {
  static std::unique_ptr<TextRenderer> text = [] {
    std::string why;
    auto t = TextRenderer::create(&why);
    if (!t) ADD_FAILURE() << "no text renderer (./zorv setup installs the font): " << why;
    return t;
  }();
  return text.get();
}

MessageBoxView laidOut(std::string text, Buttons buttons, int k = 1, int w = 640, int h = 480,
                       std::string title = "\xE7\xB5\x82\xE4\xBA\x86\xE7\xA2\xBA\xE8\xAA\x8D") {  // 終了確認
  MessageBoxView v(renderer(), std::move(title), std::move(text), buttons);
  v.layout(k, w, h);
  return v;
}

std::optional<Answer> press(MessageBoxView& v, const std::vector<int32_t>& keys) {
  std::optional<Answer> a;
  for (int32_t vk : keys) {
    EXPECT_FALSE(a) << "the box answered before key " << vk;
    a = v.key(vk);
  }
  return a;
}

TEST(MessageBoxView, KeysAnswerWithTheBoxsOwnButtons) {
  struct Case {
    Buttons buttons;
    std::vector<int32_t> keys;
    std::optional<Answer> answer;
  };
  const Case cases[] = {
      {Buttons::YesNo, {key::Enter}, Answer::Yes},
      {Buttons::YesNo, {key::Space}, Answer::Yes},
      {Buttons::YesNo, {key::Escape}, Answer::No},
      {Buttons::YesNo, {'Y'}, Answer::Yes},
      {Buttons::YesNo, {'N'}, Answer::No},
      {Buttons::YesNo, {key::Right, key::Enter}, Answer::No},
      {Buttons::YesNo, {key::Right, key::Right, key::Enter}, Answer::No},  // the focus stops at the end
      {Buttons::YesNo, {key::Right, key::Left, key::Enter}, Answer::Yes},
      {Buttons::YesNo, {kTab, key::Enter}, Answer::No},
      {Buttons::YesNo, {kTab, kTab, key::Enter}, Answer::Yes},  // Tab goes round
      {Buttons::YesNo, {'A', key::Up, key::Enter}, Answer::Yes},
      // A question whose safe answer is No opens with No focused.
      {Buttons::YesNoDefaultNo, {key::Enter}, Answer::No},
      {Buttons::YesNoDefaultNo, {key::Space}, Answer::No},
      {Buttons::YesNoDefaultNo, {key::Escape}, Answer::No},
      {Buttons::YesNoDefaultNo, {'Y'}, Answer::Yes},
      {Buttons::YesNoDefaultNo, {key::Left, key::Enter}, Answer::Yes},
      {Buttons::Ok, {key::Enter}, Answer::Ok},
      {Buttons::Ok, {key::Escape}, Answer::Ok},
      {Buttons::Ok, {'Y'}, std::nullopt},
      {Buttons::Ok, {'N', kTab, key::Right}, std::nullopt},
  };
  for (const Case& c : cases) {
    MessageBoxView v = laidOut("text", c.buttons);
    auto a = press(v, c.keys);
    EXPECT_EQ(a, c.answer) << "keys " << c.keys.size() << " first " << c.keys[0];
  }
  MessageBoxView v = laidOut("text", Buttons::YesNo);
  EXPECT_EQ(v.key(kTab, true), std::nullopt);  // Shift-Tab goes back, round to No
  EXPECT_EQ(v.key(key::Enter), Answer::No);
  EXPECT_EQ(laidOut("t", Buttons::YesNo).closeAnswer(), Answer::No);
  EXPECT_EQ(laidOut("t", Buttons::YesNoDefaultNo).closeAnswer(), Answer::No);
  EXPECT_EQ(laidOut("t", Buttons::Ok).closeAnswer(), Answer::Ok);
}

TEST(MessageBoxView, AClickTakesTheButtonPressedAndReleasedOn) {
  MessageBoxView v = laidOut("text", Buttons::YesNo);
  auto centre = [&](int i) {
    Rect r = v.buttonRect(i);
    return std::pair{r.x + r.w / 2, r.y + r.h / 2};
  };
  auto [yx, yy] = centre(0);
  auto [nx, ny] = centre(1);
  v.pointerDown(nx, ny);
  EXPECT_EQ(v.pointerUp(nx, ny), Answer::No);
  v.pointerDown(yx, yy);
  EXPECT_EQ(v.pointerUp(yx, yy), Answer::Yes);
  // Pressed on one button and let go on the other, or outside: no answer; the press moved the focus.
  v.pointerDown(nx, ny);
  EXPECT_EQ(v.pointerUp(yx, yy), std::nullopt);
  EXPECT_EQ(v.focus(), 1);
  v.pointerDown(yx, yy);
  EXPECT_EQ(v.pointerUp(2, 2), std::nullopt);
  // A release that was never pressed in the box (the press came before it opened).
  EXPECT_EQ(v.pointerUp(nx, ny), std::nullopt);
  v.pointerDown(2, 2);
  EXPECT_EQ(v.pointerUp(yx, yy), std::nullopt);
}

TEST(MessageBoxView, TextIsWrappedInsideTheBoxWithLineFeedsKept) {
  const std::string ascii = "The scenario folder holds no scenario at all, so there is nothing that could be run here "
                            "today; put the numbered text files or one archive in it and start again.";
  std::string japanese;
  for (int i = 0; i < 60; ++i) japanese += "\xE3\x81\x82";  // あ
  MessageBoxView v = laidOut(ascii + "\r\n\n" + japanese + "\x01\tend", Buttons::Ok);
  const int room = v.width() - 28;
  ASSERT_GE(v.lines().size(), 5u);
  std::string joined, prose;
  size_t i = 0;
  for (; i < v.lines().size() && !v.lines()[i].empty(); ++i) {
    EXPECT_LE(renderer()->measure(v.lines()[i], 12), room) << v.lines()[i];
    EXPECT_NE(v.lines()[i].back(), ' ');
    prose += (prose.empty() ? "" : " ") + v.lines()[i];
  }
  EXPECT_EQ(prose, ascii);  // broken at blanks only, each blank at a break dropped
  ASSERT_LT(i + 2, v.lines().size());
  EXPECT_EQ(v.lines()[i], "");  // CR LF then LF: one empty line between the paragraphs
  for (++i; i < v.lines().size(); ++i) {
    EXPECT_LE(renderer()->measure(v.lines()[i], 12), room);
    joined += v.lines()[i];
  }
  EXPECT_EQ(joined, japanese + " end");  // broken between characters; the tab a blank, the control gone
  EXPECT_FALSE(v.scrolls());
}

TEST(MessageBoxView, ALongTextScrollsInsideTheWindow) {
  std::string text;
  for (int i = 1; i <= 60; ++i) text += "line " + std::to_string(i) + "\n";
  MessageBoxView v = laidOut(text, Buttons::Ok);
  ASSERT_TRUE(v.scrolls());
  EXPECT_LE(v.height(), 480 - 2 * kBoxEdgeRoom);
  const int n = static_cast<int>(v.lines().size()), shown = v.visibleLines();
  EXPECT_EQ(n, 61);  // the final line feed starts an empty line
  v.key(kEnd);
  EXPECT_EQ(v.firstLine(), n - shown);
  v.wheel(5);
  EXPECT_EQ(v.firstLine(), n - shown);
  v.key(kHome);
  v.key(key::Up);
  EXPECT_EQ(v.firstLine(), 0);
  v.key(kPageDown);
  EXPECT_EQ(v.firstLine(), shown - 1);
  v.wheel(-100);
  EXPECT_EQ(v.firstLine(), 0);
  // Scrolling is no answer; the box still answers afterwards.
  EXPECT_EQ(v.key(key::Enter), Answer::Ok);

  // The scroll bar is the mark that there is more: its thumb sits at the top, then at the bottom.
  Canvas top, bottom;
  v.draw(top);
  v.key(kEnd);
  v.draw(bottom);
  int changed = 0;
  for (int y = 0; y < top.height; ++y)
    for (int x = top.width - 30; x < top.width; ++x) changed += top.at(x, y) != bottom.at(x, y);
  EXPECT_GT(changed, 0);
  // A new layout keeps the place where it still can.
  v.layout(1, 640, 480);
  EXPECT_EQ(v.firstLine(), n - shown);
}

TEST(MessageBoxView, StaysInsideTheWindowAtEverySizeAndScale) {
  struct Case {
    int w, h;
    bool full, strip;
    ScaleMode mode;
  };
  const Case cases[] = {
      {640, 480, false, false, ScaleMode::Integer}, {640, 500, false, true, ScaleMode::Integer},
      {320, 240, false, false, ScaleMode::Integer}, {1280, 1000, false, true, ScaleMode::Integer},
      {1000, 700, false, false, ScaleMode::Fit},    {1920, 1080, true, false, ScaleMode::Integer},
      {1920, 1080, true, true, ScaleMode::Fit},     {3840, 2160, true, false, ScaleMode::Integer},
      {800, 1280, true, false, ScaleMode::Fit},
  };
  std::string many;
  for (int i = 0; i < 200; ++i) many += "\xE8\xA1\x8C " + std::to_string(i) + "\n";  // 行 N
  for (const Case& c : cases) {
    ViewLayout l = layoutView(c.w, c.h, c.full, c.strip, c.mode);
    for (const std::string& text : {std::string("short"), many, std::string(3000, 'x')}) {
      MessageBoxView v = laidOut(text, Buttons::YesNo, l.uiScale, c.w, c.h);
      Rect r = placeBox(l.picture, c.w, c.h, v.width(), v.height());
      SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " scale " + std::to_string(l.scale));
      EXPECT_GE(r.x, 0);
      EXPECT_GE(r.y, 0);
      EXPECT_LE(r.x + r.w, c.w);
      EXPECT_LE(r.y + r.h, c.h);
      // Centred on the picture when it fits on it.
      if (r.w <= l.picture.w && r.h <= l.picture.h) {
        EXPECT_LE(std::abs((r.x + r.w / 2) - (l.picture.x + l.picture.w / 2)), 1);
        EXPECT_LE(std::abs((r.y + r.h / 2) - (l.picture.y + l.picture.h / 2)), 1);
      }
      Canvas c2;
      v.draw(c2);
      EXPECT_EQ(c2.width, v.width());
      EXPECT_EQ(c2.height, v.height());
    }
  }
}

TEST(MessageBoxView, ATitleTooWideIsCutWithAMark) {
  MessageBoxView v = laidOut("text", Buttons::Ok, 1, 640, 480, std::string(300, 'W'));
  Canvas c;
  v.draw(c);
  EXPECT_LE(v.width(), kBoxMaxWidth);
  // No title ink in the bar's right margin.
  for (int y = 2; y < 19; ++y)
    for (int x = c.width - 8; x < c.width - 1; ++x) ASSERT_EQ(c.at(x, y), 0xFF3875D7u) << x << "," << y;
}

TEST(MessageBoxView, WorksWithoutFonts) {
  MessageBoxView v(nullptr, "t", std::string(5000, 'x') + "\n\n", Buttons::YesNo);
  v.layout(2, 1280, 960);
  Canvas c;
  v.draw(c);
  EXPECT_GT(c.width, 0);
  EXPECT_EQ(v.key('N'), Answer::No);
}

}  // namespace
}  // namespace zorv::platform
