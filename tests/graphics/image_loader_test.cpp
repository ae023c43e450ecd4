#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/hooks.h"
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

// The loader meets the file log, the archives and the image plug-ins through the engine's services.
// Here the archives hold the files in the folder "archive" beside the game folder and extract them
// into "extracted"; plug-in 0 reads ".png" files as a 3 x 2 picture and plug-in 1, for ".jpg", fails.
// Every call leaves a line in the engine's transcript ("logged", "extracted", "plugin").
class LoadTagHooks : public LoadTag {
 protected:
  void SetUp() override {
    EngineHooks& h = t_->engine().hooks;
    auto note = [](Engine& e, std::string_view name) { e.platform.transcript().noteSjis("logged", {name}); };
    h.fileLog.standIn("test", {note, [](Engine&, std::string_view) { return false; }});
    h.archives.standIn("test", [](Engine& e, std::string& name) {
      e.platform.transcript().noteSjis("extracted", {name});
      std::error_code ec;
      std::filesystem::create_directories("../extracted", ec);
      std::string copy = "../extracted/" + name;
      if (!std::filesystem::copy_file("../archive/" + name, copy, ec)) return false;
      name = copy;
      return true;
    });
    h.imagePlugins.standIn("test", [](Engine& e, Surface& s, const std::string& path, std::string_view ext) {
      if (ext != "png" && ext != "jpg") return ImageRead::NotMine;
      bool reads = ext == "png";
      e.platform.transcript().note("plugin", {path, reads ? "0" : "1"});
      if (!reads) return ImageRead::Failed;
      s.create(3, 2);
      return ImageRead::Loaded;
    });
  }
  std::vector<std::string> calls(std::string_view kind) { return t_->lines(kind); }
};

TEST_F(LoadTagHooks, EveryNameIsLoggedAndOtherFormatsGoToTheirPlugin) {
  folder_.write("pic.png", "not read here");
  folder_.write("bad.jpg", "not read here");
  folder_.write("pic.gif", "no plug-in");
  Surface s;
  loadTag(t_->engine(), s, ":c/2,100,0;pic.png");
  EXPECT_EQ(s.width, 3);
  EXPECT_EQ(s.cells, 2);
  testing::Outcome r = failure("bad.jpg");
  EXPECT_EQ(r.title, "エラー");
  EXPECT_EQ(r.message, "ロード失敗!");
  r = failure("pic.gif");
  EXPECT_EQ(r.title, "ロードエラー");
  EXPECT_EQ(r.message, "ファイルpic.gifを開けません。");
  EXPECT_EQ(calls("plugin"), (std::vector<std::string>{"pic.png\t0", "bad.jpg\t1"}));
  EXPECT_EQ(calls("logged"), (std::vector<std::string>{"pic.png", "bad.jpg", "pic.gif"}));
  EXPECT_TRUE(calls("extracted").empty());
}

// The archives are asked by the name the script wrote (Shift-JIS); their copy is deleted once read,
// whether or not it held a picture.
TEST_F(LoadTagHooks, AFileOnlyInTheArchivesIsReadFromACopyThatIsThenDeleted) {
  const std::string picture = testing::sjis("絵.bmp");
  folder_.addPicture("../archive/" + picture, solidPicture(7, 5, 0x102030));
  folder_.write("../archive/broken.bmp", std::vector<uint8_t>{'B', 'M', 0, 0});
  Surface s;
  loadTag(t_->engine(), s, ":c;" + picture);
  EXPECT_EQ(s.width, 7);
  EXPECT_EQ(testing::pixelAt(s, 6, 4), 0x102030u);
  EXPECT_EQ(failure("broken.bmp").message, "ロード失敗!");
  EXPECT_EQ(failure("elsewhere.bmp").message, "ファイルelsewhere.bmpを開けません。");
  EXPECT_EQ(calls("extracted"), (std::vector<std::string>{"絵.bmp", "broken.bmp", "elsewhere.bmp"}));
  EXPECT_TRUE(std::filesystem::is_empty("../extracted"));
}

TEST(ExtensionOf, TakesTheTextAfterTheFirstDot) {
  EXPECT_EQ(extensionOf("a.BMP"), "bmp");
  EXPECT_EQ(extensionOf("a.b.jpg"), "b.jpg");
  EXPECT_EQ(extensionOf("noext"), "");
}

}  // namespace
}  // namespace zorv::engine
