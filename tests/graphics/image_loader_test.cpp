#include <gtest/gtest.h>

#include "engine/graphics/image_loader.h"
#include "engine/graphics/layers.h"
#include "tests/graphics/pictures.h"
#include "tests/support/game_folder.h"
#include "tests/support/script_harness.h"

namespace zorv::engine {
namespace {

using testing::solidPicture;

class LoadTag : public ::testing::Test {
 protected:
  // The error report of loading `tag`, or empty when it loaded.
  testing::Outcome failure(const std::string& tag) {
    Surface s;
    return t_->attempt([&] { loadTag(t_->engine(), s, tag); });
  }
  testing::GameFolder folder_;
  std::unique_ptr<testing::ScriptHarness> t_ = std::make_unique<testing::ScriptHarness>();
};

TEST_F(LoadTag, TagAttributesAndDefaultModeApply) {
  folder_.addPicture("x.bmp", solidPicture(400, 10, 0x123456));
  Engine& e = t_->engine();
  t_->platform().clock().sleep(1234);
  Surface s;
  s.alphaLevel = 99;
  s.cell = 2;
  loadTag(e, s, ":a/2,100,0;x.bmp");
  EXPECT_EQ(s.transMode, TransMode::Alpha);
  EXPECT_EQ(s.cells, 2);
  EXPECT_EQ(s.cellWidth(), 100);
  EXPECT_EQ(s.cellTime, 100);
  EXPECT_EQ(s.animStart, 1234u);  // options after the letter start the clock
  EXPECT_EQ(s.alphaLevel, -1);   // reset by every load
  EXPECT_EQ(s.cell, 0);
  loadTag(e, s, ":c;x.bmp");
  EXPECT_EQ(s.transMode, TransMode::Copy);
  EXPECT_EQ(s.animStart, 0u);
  loadTag(e, s, "x.bmp");
  EXPECT_EQ(s.transMode, TransMode::LeftUp);  // the default mode
  e.graphics.defaultTransMode = TransMode::Alpha;
  loadTag(e, s, "x.bmp");
  EXPECT_EQ(s.transMode, TransMode::Alpha);
  loadTag(e, s, ":#ff0080;x.bmp");
  EXPECT_EQ(s.transMode, TransMode::ColourKey);
  EXPECT_EQ(s.keyR, 255);
  EXPECT_EQ(s.keyB, 0x80);
  EXPECT_EQ(s.width, 400);
}

// Names written for a file system that ignores case and separates folders with "\".
TEST_F(LoadTag, FindsFilesWhateverTheCaseAndSeparator) {
  folder_.addPicture("Pics/Bg01.BMP", solidPicture(2, 2, 0xFFFFFF));
  Surface s;
  loadTag(t_->engine(), s, "pics\\bg01.bmp");
  EXPECT_EQ(s.width, 2);
  loadTag(t_->engine(), s, ":c;PICS/BG01.bmp");
  EXPECT_EQ(s.width, 2);
}

TEST_F(LoadTag, MissingFilesAndUnreadableExtensionsCannotBeOpened) {
  folder_.write("pic.png", {1, 2, 3});
  folder_.write("noext", {1, 2, 3});
  for (const char* tag : {"none.bmp", ":l;none.bmp", "pic.png", "noext"}) {
    testing::Outcome r = failure(tag);
    EXPECT_EQ(r.title, "ロードエラー") << tag;
    std::string name = std::string(tag).substr(tag[0] == ':' ? 3 : 0);
    EXPECT_EQ(r.message, "ファイル" + name + "を開けません。") << tag;
  }
}

TEST_F(LoadTag, AFileWithoutAPictureIsALoadFailure) {
  folder_.write("bad.bmp", {'B', 'M', 0, 0});
  testing::Outcome r = failure("bad.bmp");
  EXPECT_EQ(r.title, "エラー");
  EXPECT_EQ(r.message, "ロード失敗!");
}

TEST_F(LoadTag, OptionalPicturesThatAreMissingAreOneBlackPixel) {
  Surface s;
  loadOptionalTag(t_->engine(), s, ":l/3,160,2;cursor0.bmp");
  EXPECT_FALSE(t_->engine().graphics.blankOnMissing);  // only while the engine loads its own pictures
  EXPECT_EQ(s.width, 1);
  EXPECT_EQ(s.height, 1);
  EXPECT_EQ(s.bitCount(), 24);
  EXPECT_EQ(s.cells, 3);
  EXPECT_EQ(testing::pixelAt(s, 0, 0), 0u);
}

TEST_F(LoadTag, MalformedTagsAreReported) {
  EXPECT_EQ(failure(":l/3;x.bmp").title, "タグエラー");
  EXPECT_EQ(failure(":l/3;x.bmp").message, "タグの指定がおかしいです。");
  EXPECT_EQ(failure(":#12zz56;x.bmp").title, "構文エラー");
  EXPECT_EQ(failure(":#12zz56;x.bmp").message, "カラー指定が間違っています。HTMLと同じ形式（例：#75fe1b）で指定してください。");
  testing::Outcome r = failure(":l/3,160,2");
  EXPECT_EQ(r.title, "タグエラー");
  EXPECT_EQ(r.message, "タグ:l/3,160,2の指定の後に;がありません。");
}

TEST(ExtensionOf, TakesTheTextAfterTheFirstDot) {
  EXPECT_EQ(extensionOf("a.BMP"), "bmp");
  EXPECT_EQ(extensionOf("a.b.jpg"), "b.jpg");
  EXPECT_EQ(extensionOf("noext"), "");
}

}  // namespace
}  // namespace zorv::engine
