// Cell fonts and text: glyphs, strings, the number forms, the text state shared with text
// programs, and the row-4 instructions.
#include "tests/player/gfx_harness.h"

namespace zorv::player {
namespace {

using testing::Gfx;
using Drawn = Gfx::Drawn;

// Bank 1: a picture of one row whose pixel c is c, and cell c drawing that pixel alone, so a glyph
// drawn shows which character it is by its source column.
cgbuild::CgFile fontFile() {
  cgbuild::CgFile f;
  f.images.push_back(testing::image(128, 1, [](int x, int) { return x; }));
  f.palette = testing::palette([](int i) { return 0x010203 * i; });
  for (int16_t c = 0; c < 128; ++c) f.cells.push_back({"", 0, 0, {{2, 0, 0, 1, 1, c, 0}}});
  return f;
}

class Text : public ::testing::Test {
 protected:
  void SetUp() override {
    g.setCg(fontFile());
    ASSERT_EQ(g.graphics.cgs().loadCg(1), 0);
    int32_t cells[96];
    for (int i = 0; i < 96; ++i) cells[i] = 0x10000 | (32 + i);
    g.graphics.defineFont(3, 16, 20, 1, 1, cells);  // half advance 8
    text().selectFont(3);
    text().setTextScale(1, 1);
  }
  TextDrawer& text() { return g.graphics.text(); }
  // The glyphs `draw` makes from pen position (100, 50), with their left edges.
  std::vector<Drawn> glyphs(auto draw) {
    g.graphics.beginList();
    g.graphics.setDrawTick(true);
    text().setTextPos(100, 50);
    draw(text());
    g.graphics.endList();
    return g.drawn();
  }
  static std::vector<Drawn> at(std::string chars, std::vector<float> xs, float y = 50) {
    std::vector<Drawn> out;
    for (size_t i = 0; i < chars.size(); ++i) out.push_back({static_cast<uint8_t>(chars[i]), xs[i], y});
    return out;
  }
  Gfx g;
};

TEST_F(Text, NumberForms) {
  struct Case {
    const char* what;
    std::function<void(TextDrawer&)> draw;
    std::vector<Drawn> expected;
  } cases[] = {
      {"7, 3 digits plain", [](auto& t) { t.drawPlain(7, 3); }, at("7", {108})},
      {"7, 3 digits zero-padded", [](auto& t) { t.drawPadded(7, 3); }, at("007", {108, 124, 140})},
      {"7, 3 digits with blanks", [](auto& t) { t.drawDigits(7, 3, false, true); }, at("7", {140})},
      {"0, 5 digits plain", [](auto& t) { t.drawPlain(0, 5); }, at("0", {108})},
      // 12 as the first of 3 digits: the glyph of '0' + 12.
      {"1234, 3 digits padded", [](auto& t) { t.drawPadded(1234, 3); }, at("<34", {108, 124, 140})},
      {"-45 signed", [](auto& t) { t.drawSigned(-45, 10); }, at("-45", {108, 124, 140})},
      {"0 signed", [](auto& t) { t.drawSigned(0, 10); }, at("+0", {108, 124})},
      {"more than 10 digits asked", [](auto& t) { t.drawPadded(5, 12); }, at("0000000005", {108, 124, 140, 156, 172, 188, 204, 220, 236, 252})},
      {"3.25 fixed", [](auto& t) { t.drawFixed(3.25f); }, at("+3.25000", {108, 124, 140, 156, 172, 188, 204, 220})},
      {"-2.75 fixed", [](auto& t) { t.drawFixed(-2.75f); }, at("-2.75000", {108, 124, 140, 156, 172, 188, 204, 220})},
      // Between -1 and 0 the sign still shows, and the fraction has no second sign.
      {"-0.5 fixed", [](auto& t) { t.drawFixed(-0.5f); }, at("-0.50000", {108, 124, 140, 156, 172, 188, 204, 220})},
      // A character without a glyph still moves the pen; bytes select by their low 7 bits.
      {"string", [](auto& t) { t.drawString("A\x01\xC2"); }, at("AB", {108, 140})},
  };
  for (const Case& c : cases) EXPECT_EQ(glyphs(c.draw), c.expected) << c.what;
}

TEST_F(Text, ScaleFontsAndRestart) {
  int32_t cells[96] = {};
  cells['Z' - 32] = 0x10000 | 'Z';
  g.graphics.defineFont(19, 10, 12, 2, 0.5f, cells);  // font 19 is font 3
  text().selectFont(3);
  text().setTextScale(3, 1);
  EXPECT_FLOAT_EQ(text().state().textScaleX, 6);
  EXPECT_FLOAT_EQ(text().state().textScaleY, 0.5f);
  EXPECT_EQ(glyphs([](auto& t) { t.drawString("ZA"); }), at("Z", {130}));
  // A restart resets the state to font 0 but keeps the fonts.
  g.graphics.restartReset();
  EXPECT_EQ(text().state().font, 0);
  EXPECT_EQ(text().state().textPriority, 1);
  EXPECT_EQ(text().font(3).glyphs['Z'], 0x10000 | 'Z');
}

TEST_F(Text, RowFourInstructions) {
  std::string cells;
  for (int c = 32; c < 128; ++c) cells += ", " + std::to_string(0x10000 | c);
  g.boot(R"(
      LoadCG 1
      DefineFont 0, font
      TextPos 100, 50
      TextScale 1, 1
      TextFlags 0
      DrawNumber.plain 42, 5
      DrawNumber.zeros 42, 3
      DrawNumber.signed -7, 2
      DrawNumber.fixed 1.5
      SetBackColour 10, 20, 30
      End
  font:
      .ops 16, 16, 1, 1)" + cells + "\n");
  g.tick(false);
  std::vector<float> xs;
  for (int k = 0; k < 15; ++k) xs.push_back(108 + 16 * k);
  EXPECT_EQ(g.drawn(), at("42042-7+1.50000", xs));
  EXPECT_EQ(g.graphics.clearColour(), 0x0A141Eu);
  EXPECT_TRUE(g.errors.texts.empty());
}

TEST_F(Text, TextProgramsReadTheirOperandsEveryTick) {
  std::string cells;
  for (int c = 32; c < 128; ++c) cells += ", " + std::to_string(0x10000 | c);
  g.boot(R"(
      LoadCG 1
      DefineFont 2, font
      MoveSet 1, 200, 100
      AttachText 1, score
  loop:
      Calc.add 1, g300
      Sleep 1
      Jump loop
  score:
      .word 1
      .ops 2, 1, 1
      .word 2
      .ops 10, 0
      .word 4, &label
      .word 7
      .ops g300, 3
      .word 0
  label:
      .string "S:"
  font:
      .ops 16, 16, 1, 1)" + cells + "\n");
  for (int i = 1; i <= 3; ++i) {
    g.tick(false);
    EXPECT_EQ(g.drawn(), at("S:00" + std::to_string(i), {218, 234, 250, 266, 282}, 100)) << i;
  }
  EXPECT_TRUE(g.errors.texts.empty());
}

TEST_F(Text, ATextAttachmentEndsWithItsTask) {
  // A member task attaches a text program to its root's object 31 and ends; the program must not
  // go on running on behalf of the task's record, which the next task may take.
  g.boot(R"(
      LoadCG 1
      StartMember.1 member
  loop:
      Sleep 1
      Jump loop
  member:
      SetPriority 31, 5
      AttachText 31, prog
      Sleep 1
      End
  prog:
      .word 6
      .ops l0
      .word 0
  )");
  g.tick(false);
  Task* root = g.machine->tasks.oldest();
  ASSERT_NE(root->objects[1], nullptr);
  EXPECT_EQ(root->objects[1]->attachKind, kAttachText);
  g.tick(false);
  g.tick(false);
  EXPECT_EQ(root->objects[1]->attachKind, kAttachNone);
  EXPECT_EQ(g.machine->tasks.liveCount(), 1);
  EXPECT_EQ(g.errors.texts, std::vector<std::string>{});
}

TEST_F(Text, AFaultyTextProgramIsReportedOnceAndDetached) {
  g.boot(R"(
      AttachText 1, prog
  loop:
      Sleep 1
      Jump loop
  prog:
      .word 5
      .ops @0x105
  )");
  for (int i = 0; i < 3; ++i) g.tick(false);
  EXPECT_EQ(g.errors.texts.size(), 1u);
  EXPECT_EQ(g.machine->tasks.oldest()->objects[1]->attachKind, kAttachNone);
}

}  // namespace
}  // namespace zorv::player
