// The picture commands as scripts use them: operands, the state they leave and their reports.
#include <filesystem>

#include <gtest/gtest.h>

#include "common/byte_io.h"
#include "engine/graphics/bmp_file.h"
#include "tests/graphics/pictures.h"
#include "tests/support/game_folder.h"
#include "tests/support/script_harness.h"

namespace zorv::engine {
namespace {

using testing::firstDifference;
using testing::pixelAt;
using testing::solidPicture;

// Wraps a script body in the least a game needs: define-time commands go before `game`, the body
// after `*start`. An empty define adds no blank line, so game("print 1", "humanz 10") gives
// "*define\nhumanz 10\ngame\n*start\nprint 1\nend\n".
std::string game(const std::string& body, const std::string& define = "") {
  return "*define\n" + define + (define.empty() ? "" : "\n") + "game\n*start\n" + body + "\nend\n";
}

// Each test writes its pictures into folder_, runs whole scripts through t_, then reads the
// engine's state and the window. folder_ is declared before t_, so it is built first and outlives
// the harness. Several tests open relative paths such as out/ch.bmp, which requires the working
// directory to be the game folder.
class Commands : public ::testing::Test {
 protected:
  // The expected positions in the tests are worked out from these sizes, so changing one shifts
  // the pixels that they probe.
  void SetUp() override {
    folder_.addPicture("tall.bmp", solidPicture(200, 400, 0x0000FF));
    folder_.addPicture("spr.bmp", solidPicture(30, 20, 0xFF0000));
    folder_.addPicture("half.bmp", solidPicture(320, 240, 0x00FF00));
  }
  testing::Outcome run(const std::string& script) { return t_->run(script); }
  // Asks the harness for its engine on every call instead of keeping a reference from before a
  // run.
  GraphicsState& g() { return t_->engine().graphics; }
  Surface window() { return t_->windowPicture(); }

  testing::GameFolder folder_;
  std::unique_ptr<testing::ScriptHarness> t_ = std::make_unique<testing::ScriptHarness>();
};

TEST_F(Commands, BackgroundsByColourWordAndTag) {
  EXPECT_EQ(run(game("bg #ff8000,1")).title, "");
  EXPECT_EQ(g().screen->bgName, "#ff8000");
  EXPECT_EQ(pixelAt(window(), 320, 240), 0xFF8000u);
  run(game("bg white,1"));
  EXPECT_EQ(g().screen->bgName, "white");
  EXPECT_EQ(pixelAt(window(), 0, 0), 0xFFFFFFu);
  run(game("mov $1,\"half.bmp\"\nbg $1,1"));
  // The name kept is the value of $1, not the operand as written.
  EXPECT_EQ(g().screen->bgName, "half.bmp");
  // A 320x240 picture is centred in the 640x480 window: its left edge is (640-320)/2 = 160 and its
  // top (480-240)/2 = 120. Column 159 is therefore still black.
  EXPECT_EQ(pixelAt(window(), 160, 120), 0x00FF00u);
  EXPECT_EQ(pixelAt(window(), 159, 120), 0u);
  // A bare word other than black and white is a string alias.
  run(game("bg pic,1", "stralias pic,\"half.bmp\""));
  EXPECT_EQ(g().screen->bgName, "half.bmp");
}

TEST_F(Commands, StandingPicturesAndTheirLevels) {
  run(game("ld c,\"tall.bmp\",1"));
  // The centre picture stands on the window's bottom edge: x = 320 - 200/2 = 220 and y = 480 - 400
  // = 80.
  EXPECT_EQ(g().stands[1].x, 220);
  EXPECT_EQ(g().stands[1].y, 80);
  EXPECT_EQ(pixelAt(window(), 220, 80), 0u);  // leftup by default: a plain picture is all key
  run(game("ld c,\":c;tall.bmp\",1"));
  EXPECT_EQ(pixelAt(window(), 220, 80), 0x0000FFu);
  // The position letter is taken in either case: R loads the stand that r then changes. Effect 0
  // updates the state without needing a display, and clearing the empty left stand is no error.
  run(game("ld R,\"spr.bmp\",0\ntal r,128,0\ncl l,0", "underline 400"));
  EXPECT_EQ(g().stands[2].x, 480 - 15);
  // `underline 400` moves the floor from 480 to 400, so the 20-pixel-high picture starts at 400 -
  // 20 = 380.
  EXPECT_EQ(g().stands[2].y, 380);
  EXPECT_EQ(g().stands[2].surface.alphaLevel, 128);
  run(game("ld c,\":c;tall.bmp\",0\ncl a,1"));
  EXPECT_TRUE(g().stands[1].name.empty());
  EXPECT_EQ(pixelAt(window(), 220, 80), 0u);
  // Another letter loads nothing and reads the effect directly.
  EXPECT_EQ(run(game("ld x,1\ntal q,5,1")).title, "");
}

TEST_F(Commands, SpritesAreShownByTheNextEffect) {
  run(game("lsp 5,\":c;spr.bmp\",10,20\nlsp 3,\":c;tall.bmp\",25,20,255\nprint 0"));
  EXPECT_EQ(pixelAt(window(), 15, 25), 0u);  // effect 0 showed nothing
  run(game("lsp 5,\":c;spr.bmp\",10,20\nlsp 3,\":c;tall.bmp\",25,20\nprint 0\nprint 1"));
  // Sprite 5 covers columns 10 to 39 and sprite 3 starts at column 25, so x = 15 meets only sprite
  // 5 while x = 30 lies in both.
  EXPECT_EQ(pixelAt(window(), 15, 25), 0xFF0000u);
  EXPECT_EQ(pixelAt(window(), 30, 25), 0x0000FFu);  // sprite 3 in front of sprite 5
  // msp takes offsets, not new values: x becomes 10 + 100 = 110, and the level falls from the
  // opaque 255 by 55 to 200.
  run(game("lsp 5,\":c;spr.bmp\",10,20\nmsp 5,100,0,-55\nvsp 5,1\nprint 1"));
  EXPECT_EQ(g().sprites[5].x, 110);
  EXPECT_EQ(g().sprites[5].surface.alphaLevel, 200);
  // lsph loads the sprite hidden, so even a real effect leaves its pixels black.
  run(game("lsph 7,\":c;spr.bmp\",0,0\nprint 1"));
  EXPECT_EQ(pixelAt(window(), 1, 1), 0u);
  EXPECT_EQ(g().sprites[7].visible, 0);
}

TEST_F(Commands, FiltersAndDefineSettings) {
  run(game("bg #306090,0\nmonocro #ffffff\nprint 1"));
  // Grey is the mean of the channels: (0x30 + 0x60 + 0x90) / 3 = 0x60, which a white tint leaves
  // equal in all three.
  EXPECT_EQ(pixelAt(window(), 5, 5), 0x606060u);
  run(game("bg #306090,0\nmonocro off\nnega 1\nprint 1"));
  // The negative takes each channel from 255: 0x30 becomes 0xCF, 0x60 becomes 0x9F and 0x90
  // becomes 0x6F.
  EXPECT_EQ(pixelAt(window(), 5, 5), 0xCF9F6Fu);
  run(game("print 1", "humanz 10\nbgalia 1,2,3,4\neffectblank 0\ntransmode copy"));
  EXPECT_EQ(g().humanz, 10);
  EXPECT_EQ(g().bgWindow.h, 4);
  EXPECT_EQ(g().effectBlank, 0);
  EXPECT_EQ(g().defaultTransMode, TransMode::Copy);
}

TEST_F(Commands, EffectSlotsReadOnlyTheOperandsTheirKindTakes) {
  folder_.addPicture("mask.bmp", solidPicture(64, 48, 0x808080));
  // Kind 1 stands alone, kind 10 adds a duration, and kind 18 adds a duration and a mask file.
  run(game("print 1", "effect 5,1\neffect 6,10,1000\neffect 7,18,500,\"mask.bmp\"\nwindoweffect 4,300"));
  EXPECT_EQ(g().effects[5].kind, 1);
  EXPECT_EQ(g().effects[6].duration, 1000);
  EXPECT_EQ(g().effects[7].mask, "mask.bmp");
  EXPECT_EQ(g().screen->windowEffect.kind, 4);
  EXPECT_EQ(g().screen->windowEffect.duration, 300);
  // bg with a defined slot: the cross-fade's time and the pause after it.
  uint32_t t0 = t_->now();
  run(game("bg white,6", "effect 6,10,1000"));
  // The bound is 300 ms below the slot's 1000 ms: it catches a skipped fade without fixing its
  // exact length.
  EXPECT_GE(t_->now() - t0, 700u);
  EXPECT_EQ(pixelAt(window(), 9, 9), 0xFFFFFFu);
  // A direct kind with its duration and mask after the number.
  run(game("bg white,18,200,\"mask.bmp\""));
  EXPECT_EQ(pixelAt(window(), 9, 9), 0xFFFFFFu);
}

TEST_F(Commands, QuakesTakeTheirTime) {
  uint32_t t0 = t_->now();
  run(game("quakex 2,320\nquakey 1,160"));
  // The quakes run one after the other, so their times add up: 320 + 160 = 480 ms.
  EXPECT_GE(t_->now() - t0, 480u);
}

TEST_F(Commands, Reports) {
  // Each script must stop with exactly this title and message. Some cases differ only in the stage
  // that refuses them: `print 9` is within 0 to 49 but undefined, while `print 60` is out of
  // range. In the csp case, -1 clears every sprite, so the following vsp finds sprite 1 gone.
  struct Case {
    std::string script;
    const char* title;
    const char* message;
  } cases[] = {
      {game("bg #ff0000 1"), "構文エラー", "コンマが必要なところにコンマが有りません。"},
      {game("monocro oof"), "構文エラー", "monocro命令の次は#rrggbbで色指定、もしくは、offでモノクロ指定を解除、です。"},
      {game("monocro red"), "構文エラー", "monocro命令の次は#rrggbbで色指定、もしくは、offでモノクロ指定を解除、です。"},
      {game("print 1", "humanz 256"), "エラー", "humanz指定が範囲外です。"},
      {game("print 1", "effect 1,10,100"), "パラメータエラー", "effect命令の第一パラメータは2～49です。"},
      {game("print 1", "effect 50,1"), "パラメータエラー", "effect命令の第一パラメータは2～49です。"},
      {game("print 1", "transmode right"), "構文エラー", "不正な命令\"transmode\"です。"},
      {game("print 9"), "エラー", "未定義のエフェクトを使いました"},
      {game("print 60"), "エラー", "エフェクト番号60は0～49の範囲外です。"},
      {game("print 19,100"), "エラー", "不正なエフェクト番号です。EFFECT命令をチェックしてください。"},
      {game("lsp 1,\"spr.bmp\",0,0\ncsp -1\nvsp 1,1"), "エラー", "定義されていないスプライト1を使おうとしました。"},
      {game("lsp 300,\"spr.bmp\",0,0"), "エラー", "スプライト番号300は0～255の範囲外です。"},
      {game("lsp 1,\"spr.bmp\",0,0,999"), "エラー", "透明度999は-1～255の範囲外です。"},
      {game("lsp 1,\":l/2,100\",0,0"), "タグエラー", "タグ:l/2,100の指定の後に;がありません。"},
      {game("ld l,\"none.bmp\",1"), "ロードエラー", "ファイルnone.bmpを開けません。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    testing::Outcome r = run(c.script);
    EXPECT_EQ(r.title, c.title);
    EXPECT_EQ(r.message, c.message);
  }
}

// Two renderings of one picture, over black and over white: the mask is what white adds.
TEST_F(Commands, Bw2aBuildsAnAlphaPictureAndTrimsTransparentBorders) {
  Surface black = solidPicture(6, 3, 0x000000), white = solidPicture(6, 3, 0xFFFFFF);
  // An opaque pixel (the same on both) in the middle column pair, second row.
  testing::setPixel(black, 2, 1, 0x112233);
  testing::setPixel(white, 2, 1, 0x112233);
  // A half-transparent pixel: white adds 0x60 to every channel.
  testing::setPixel(black, 3, 2, 0x202020);
  testing::setPixel(white, 3, 2, 0x808080);
  // The operand "ch" is a stem: the command reads ch_b.bmp and ch_w.bmp and writes out/ch.bmp.
  folder_.addPicture("ch_b.bmp", black);
  folder_.addPicture("ch_w.bmp", white);
  ASSERT_EQ(run(game("bw2a \"ch\"")).title, "");
  Surface out;
  ASSERT_EQ(loadBmp("out/ch.bmp", out), LoadResult::Loaded);
  // Two transparent column pairs and the top row are trimmed: 2 x 2 of colour beside 2 x 2 of mask.
  ASSERT_EQ(out.width, 4);
  // Source columns 2 and 3 and rows 1 and 2 remain. Source pixel (3, 2) thus lands at (1, 1), with
  // its mask value 0x80 - 0x20 = 0x60 two columns to the right at (3, 1).
  ASSERT_EQ(out.height, 2);
  EXPECT_EQ(pixelAt(out, 0, 0), 0x112233u);
  EXPECT_EQ(pixelAt(out, 2, 0), 0x000000u);  // opaque
  EXPECT_EQ(pixelAt(out, 3, 0), 0xFFFFFFu);  // transparent
  EXPECT_EQ(pixelAt(out, 1, 1), 0x202020u);
  EXPECT_EQ(pixelAt(out, 3, 1), 0x606060u);
  // The same picture twice, without white borders: wholly opaque, twice as wide, untrimmed.
  Surface pic = testing::solidPicture(5, 4, 0x445566);
  folder_.addPicture("same_b.bmp", pic);
  folder_.addPicture("same_w.bmp", pic);
  run(game("bw2a \"same\""));
  ASSERT_EQ(loadBmp("out/same.bmp", out), LoadResult::Loaded);
  // The odd width 5 is kept whole, so the mask fills columns 5 to 9; it is black because the two
  // renderings do not differ.
  EXPECT_EQ(out.width, 10);
  EXPECT_EQ(out.height, 4);
  EXPECT_EQ(pixelAt(out, 9, 3), 0u);
  EXPECT_EQ(pixelAt(out, 4, 3), 0x445566u);
}

TEST_F(Commands, Bw2aRefusesMismatchedPairsAndNamesLeavingOut) {
  folder_.addPicture("a_b.bmp", solidPicture(4, 4, 0));
  folder_.addPicture("a_w.bmp", solidPicture(5, 4, 0));
  // Both inputs exist beside the game folder, so the report expected below concerns the output
  // path and not a missing picture.
  folder_.addPicture("../b_b.bmp", solidPicture(4, 4, 0));
  folder_.addPicture("../b_w.bmp", solidPicture(4, 4, 0));
  testing::Outcome r = run(game("bw2a \"a\""));
  EXPECT_EQ(r.title, "エラー");
  EXPECT_EQ(r.message, "bw2a命令の画像aの_b.bmpと_w.bmpは、同じ大きさの24ビット画像でなければなりません。");
  EXPECT_EQ(run(game("bw2a \"../b\"")).message, "ファイルout/../b.bmpに書き込めません。");
  EXPECT_EQ(run(game("bw2a \"none\"")).message, "ファイルnone_b.bmpを開けません。");
}

TEST_F(Commands, Bw2aNeverWritesThroughPlantedLinks) {
  folder_.addPicture("x_b.bmp", solidPicture(4, 4, 0x102030));
  folder_.addPicture("x_w.bmp", solidPicture(4, 4, 0x102030));
  folder_.addPicture("sub/y_b.bmp", solidPicture(4, 4, 0x102030));
  folder_.addPicture("sub/y_w.bmp", solidPicture(4, 4, 0x102030));
  folder_.write("../victim", "precious");
  folder_.write("../elsewhere/keep", "");
  std::filesystem::create_directory("out");
  // A relative link resolves from the folder that holds it, so from out/ two steps up reach the
  // victim beside the game folder. Writing through this link would overwrite "precious".
  std::filesystem::create_symlink("../../victim", "out/x.bmp.part");
  std::filesystem::create_symlink("../elsewhere", "out/sub");
  ASSERT_EQ(run(game("bw2a \"x\"")).title, "");
  // symlink_status looks at the entry itself without following it, so a link left at out/x.bmp
  // would fail here even if it led to a regular file.
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status("out/x.bmp")));
  EXPECT_EQ(run(game("bw2a \"sub/y\"")).message, "ファイルout/sub/y.bmpに書き込めません。");
  // A linked "out" is refused as well.
  std::filesystem::remove_all("out");
  // remove_all deletes links and not their targets, so the victim and the other folder are still
  // there for the final checks.
  std::filesystem::create_symlink("../elsewhere", "out");
  EXPECT_EQ(run(game("bw2a \"x\"")).message, "ファイルout/x.bmpに書き込めません。");

  auto victim = readFile("../victim");
  EXPECT_EQ(std::string(victim->begin(), victim->end()), "precious");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("../elsewhere"), {}), 1) << "only keep";
}

}  // namespace
}  // namespace zorv::engine
