// The headless window: modal boxes answered from the tape, titles and dialogs in the transcript, and
// screenshots of exactly what was presented.
#include "platform/headless/headless_window.h"

#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "common/byte_io.h"
#include "platform/png_file.h"
#include "tests/support/headless.h"

namespace zorv::platform {
namespace {

// "終了確認" / "終了しますか？" in Shift-JIS, as the programs hand them over.
const std::string kTitle = "\x8f\x49\x97\xb9\x8a\x6d\x94\x46";
const std::string kText = "\x8f\x49\x97\xb9\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81\x48";

TEST(MessageBox, AnswersFromTheTapeOrByTheDefaultButton) {
  // The first box takes the answer held from an earlier idle point; the second takes the tape's next
  // event out of turn because it is an answer (its sleep goes with it); the third has none left.
  auto p = test::headless("answer no\nsleep 5000\nanswer no\nchar a\n");
  Window& w = p->window();
  Message m;
  EXPECT_FALSE(p->queue().peek(m));  // delivers the first answer, which only waits for a box
  EXPECT_EQ(w.messageBox(kTitle, kText, Buttons::YesNo), Answer::No);
  EXPECT_EQ(w.messageBox(kTitle, kText, Buttons::YesNo), Answer::No);
  EXPECT_EQ(w.messageBox(kTitle, kText, Buttons::YesNo), Answer::Yes);
  EXPECT_EQ(w.messageBox("t", "x\ty\nz", Buttons::Ok), Answer::Ok);
  EXPECT_EQ(p->clock().now(), 4u) << "each box is one idle point of 1 ms";
  ASSERT_TRUE(p->queue().peek(m));
  EXPECT_EQ(m.kind, MsgKind::Char) << "the char after the taken answer is due at once";
  EXPECT_EQ(p->transcript().captured(),
            "msgbox\t終了確認\t終了しますか？\nanswer\tno\n"
            "msgbox\t終了確認\t終了しますか？\nanswer\tno\n"
            "msgbox\t終了確認\t終了しますか？\nanswer\tyes\n"
            "msgbox\tt\tx\\ty\\nz\nanswer\tok\n");
}

TEST(MessageBox, EveryBoxIsOneLineOnStderr) {
  auto p = test::headless("");
  ::testing::internal::CaptureStderr();
  p->window().messageBox(kTitle, kText, Buttons::YesNo);
  // Line feeds written as \n, a terminal's control sequences defused; tabs kept.
  p->window().messageBox("a\nb", "x\r\ny\tz\x1b[31m\x7f\x80!", Buttons::Ok);
  const std::string err = ::testing::internal::GetCapturedStderr();
  const std::string name = programName();
  EXPECT_EQ(err, name + ": 終了確認: 終了しますか？\n" + name + ": a\\nb: x\\ny\tz?[31m?\uFFFD!\n");
}

TEST(MessageBox, ABoxAnswersOnlyWithItsOwnButtons) {
  auto p = test::headless("answer no\nanswer ok\nanswer yes\n");
  Window& w = p->window();
  EXPECT_EQ(w.messageBox("a", "b", Buttons::Ok), Answer::Ok);     // `no` for an OK box
  EXPECT_EQ(w.messageBox("a", "b", Buttons::YesNo), Answer::Yes);  // `ok` means the default button
  EXPECT_EQ(w.messageBox("a", "b", Buttons::Ok), Answer::Ok);
}

TEST(InputDialog, TakesTheTapesTextConvertedAndFitted) {
  // "山田" in UTF-8 on the tape, Shift-JIS for the program.
  auto p = test::headless("input 山田\ninput-cancel\ninput 12-3\ninput ab山田\n");
  Window& w = p->window();
  InputRequest r;
  r.title = "\x95\xb6\x8e\x9a\x97\xf1\x93\xfc\x97\xcd";  // 文字列入力
  r.prompt = "name?";
  r.initial = "";
  EXPECT_EQ(w.inputDialog(r), std::optional<std::string>("\x8e\x52\x93\x63"));
  EXPECT_EQ(w.inputDialog(r), std::nullopt);
  r.digitsOnly = true;
  EXPECT_EQ(w.inputDialog(r), std::optional<std::string>("123"));
  r.digitsOnly = false;
  r.maxBytes = 5;  // "ab" and one two-byte character fit; the next is not cut in half
  EXPECT_EQ(w.inputDialog(r), std::optional<std::string>("ab\x8e\x52"));
  r.initial = "default";
  r.maxBytes = 255;
  EXPECT_EQ(w.inputDialog(r), std::optional<std::string>("default")) << "no input left: the box is accepted as shown";
  EXPECT_EQ(p->transcript().captured(),
            "dialog\t文字列入力\tname?\ninput\t山田\n"
            "dialog\t文字列入力\tname?\ninput-cancel\n"
            "dialog\t文字列入力\tname?\ninput\t123\n"
            "dialog\t文字列入力\tname?\ninput\tab山\n"
            "dialog\t文字列入力\tname?\ninput\tdefault\n");
}

TEST(HeadlessWindowState, KeepsTitleScreenModeCursorAndMenu) {
  auto p = test::headless("");
  Window& w = p->window();
  w.setTitle(kTitle);
  w.show(true);
  EXPECT_TRUE(w.visible());
  EXPECT_TRUE(w.setFullScreen(true));
  EXPECT_TRUE(w.fullScreen());
  w.attachMenu(true);
  EXPECT_TRUE(w.menuAttached());
  w.menuBar().addCommand("x", 40001);
  EXPECT_TRUE(w.menuBar().contains(40001));
  auto cursor = std::make_shared<CursorImage>();
  w.setCursor(cursor);
  EXPECT_EQ(dynamic_cast<HeadlessWindow&>(w).cursor(), cursor);
  EXPECT_EQ(dynamic_cast<HeadlessWindow&>(w).title(), kTitle);
  EXPECT_EQ(p->transcript().captured(), "title\t終了確認\n");
}

// Presents a 24-bit bottom-up picture partly outside the client and a 32-bit picture at scale 2,
// then compares the shot file with the expected pixels.
TEST(Screenshot, WritesWhatThePresentsLeftInTheClient) {
  testing::TempFolder dir;
  auto p = test::headless("shot first\n", 30000, dir / "shots");
  Window& w = p->window();

  // 3x2 bottom-up BGR, rows padded to 12 bytes: bottom row first in memory.
  const uint8_t bgr[24] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0, 0, 0,
                           0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0, 0, 0};
  // One row above the client and two pixels from its right edge: the picture's top row and its
  // third column are clipped away.
  w.presentBottomUp24(bgr, 3, 2, 12, Rect{0, 0, 3, 2}, 638, -1);
  const uint32_t argb[2] = {0xFF102030, 0x00405060};  // top bytes are ignored
  w.presentTopDown32(argb, 2, 1, Rect{0, 0, 2, 1}, 10, 10, 2);

  Message m;
  EXPECT_FALSE(p->queue().peek(m));
  ASSERT_EQ(p->transcript().captured(), "shot\tfirst\n");
  std::string why;
  auto pic = readPng(dir / "shots/first.png", &why);
  ASSERT_TRUE(pic) << why;
  ASSERT_EQ(pic->width, kClientWidth);
  ASSERT_EQ(pic->height, kClientHeight);
  EXPECT_EQ(pic->pixels, std::vector<uint32_t>(w.client().data(), w.client().data() + kClientWidth * kClientHeight));
  // Row 1 of the picture (its bottom row, first in memory) landed at y 0; its third pixel is clipped.
  EXPECT_EQ(pic->at(638, 0), 0x030201u);
  EXPECT_EQ(pic->at(639, 0), 0x060504u);
  EXPECT_EQ(pic->at(638, 1), 0u);
  for (auto [x, y] : {std::pair{10, 10}, {11, 10}, {10, 11}, {11, 11}}) EXPECT_EQ(pic->at(x, y), 0x102030u);
  for (auto [x, y] : {std::pair{12, 10}, {13, 11}}) EXPECT_EQ(pic->at(x, y), 0x405060u);
  EXPECT_EQ(pic->at(14, 10), 0u);
}

TEST(Screenshot, AFailedWriteIsReportedNotRecordedAsAShot) {
  testing::TempFolder dir;
  auto p = test::headless("shot lost\n", 30000, dir / "shots");
  std::filesystem::remove_all(dir / "shots");
  ::testing::internal::CaptureStderr();
  Message m;
  p->queue().peek(m);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("shot lost: cannot write"), std::string::npos) << err;
  EXPECT_EQ(p->transcript().captured().rfind("shot-error\tlost\tcannot write ", 0), 0u) << p->transcript().captured();
}

TEST(HeadlessSetupErrors, NameTheFileAndTheProblem) {
  std::string why;
  HeadlessSetup bad;
  bad.tapeText = "click 1 2\nclik 3 4\n";
  bad.tapeName = "start.tape";
  EXPECT_FALSE(createHeadlessPlatform(bad, &why));
  EXPECT_EQ(why, "start.tape:2: unknown event 'clik'");

  testing::TempFolder dir;
  HeadlessSetup noTranscript;
  noTranscript.transcriptPath = dir / "missing/folder/t.txt";
  EXPECT_FALSE(createHeadlessPlatform(noTranscript, &why));
  EXPECT_EQ(why, "cannot create the transcript " + (dir / "missing/folder/t.txt") + ": No such file or directory");

  writeFile(dir / "file", std::vector<uint8_t>{1});
  HeadlessSetup noShots;
  noShots.shotsDir = dir / "file/shots";
  EXPECT_FALSE(createHeadlessPlatform(noShots, &why));
  EXPECT_EQ(why, "cannot make the shots folder " + (dir / "file/shots"));
}

TEST(ClientImage, ABottomUpPictureIsReadToItsLastByteAndNoFurther) {
  // Pictures with unpadded rows, in a vector of exactly their size, so that reading past the last
  // pixel in memory (the top row's last) is caught by the address sanitizer; every part of a row,
  // narrower and wider than the copy's steps.
  for (int width : {4, 21, 27, 40}) {
    SCOPED_TRACE(width);
    const int stride = 3 * width;
    std::vector<uint8_t> bgr(static_cast<size_t>(stride) * 2);
    for (size_t i = 0; i < bgr.size(); ++i) bgr[i] = static_cast<uint8_t>(i * 7 + 1);
    for (int left = 0; left < width; ++left)
      for (int w = 1; left + w <= width; ++w) {
        ClientImage c;
        const Rect src{left, 0, w, 2};
        c.blitBottomUp24(bgr.data(), width, 2, stride, src, src.x, 0);
        for (int y = 0; y < 2; ++y)
          for (int x = 0; x < width + 1; ++x) {
            const uint8_t* p = bgr.data() + (1 - y) * stride + 3 * x;
            const uint32_t want = x >= left && x < left + w ? (p[0] | p[1] << 8 | uint32_t{p[2]} << 16) : 0;
            ASSERT_EQ(c.at(x, y), want) << "from " << left << ", " << w << " wide: pixel " << x << "," << y;
          }
      }
  }
}

}  // namespace
}  // namespace zorv::platform
