// The CG builder: pictures and a description to a CG file, its dump, and the player drawing the
// cells it made pixel for pixel; the program's command line.
#include <filesystem>
#include <fstream>
#include <map>

#include "tests/player/gfx_harness.h"
#include "common/byte_io.h"
#include "platform/png_file.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch.h"
#include "tools/cgbuild/description.h"

namespace zorv::player {
namespace {

using testing::Gfx;

// An indexed picture with transparent corners, and a true-colour one with more colours than a
// palette holds.
cgbuild::Picture indexedPicture() {
  cgbuild::Picture p;
  // Index 255 fills the 2x2 block at the top left; the other pixels run through 0 to 4 along the
  // diagonals, so a shifted or swapped row changes the result.
  p.image = testing::image(12, 6, [](int x, int y) { return (x < 2 && y < 2) ? 255 : (x + y) % 5; });
  // The largest factor, 5, gives 0xFFAA55, so no channel carries into the next.
  for (int i = 0; i < 5; ++i) p.palette[i] = 0x332211 * (i + 1);
  p.palette[255] = 0xABCDEF;  // never shown: 255 is transparent
  return p;
}

// Red depends on x alone and green on y alone, so all 20 * 20 = 400 pixels differ in colour.
std::vector<uint32_t> rgbPixels() {
  std::vector<uint32_t> px;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) px.push_back(static_cast<uint32_t>(x * 12) << 16 | static_cast<uint32_t>(y * 12) << 8 | 0x40);
  return px;
}

// A cell without part lines gets one part, centred on its picture; part lines replace that and
// belong to the cell above them. The numbers after a part's type are its position, its size and
// its place in the picture. The last line cuts 10x10 cells row by row and stops at 3 of the 4 that
// fit.
const char* kDescription = R"(# two pictures
picture sprite sprite.png
picture photo photo.png
cell whole sprite
cell left sprite opaque at 0 0
part 2 0 0 6 6 0 0
part 1 10 0 6 6 6 0
cells tile photo 10 10 3
)";

// Keeps the PNG bytes beside the result so that the command line test can write the same pictures
// to disk.
struct Built {
  std::map<std::string, std::vector<uint8_t>> pngs;
  cgbuild::Built built;
};

Built buildAll() {
  Built b;
  std::string why;
  b.pngs["sprite.png"] = *cgbuild::encodeIndexedPng(indexedPicture(), &why);
  b.pngs["photo.png"] = *platform::encodePng(rgbPixels().data(), 20, 20, &why);
  // Pictures come from the map instead of the disk, by the names used in the description.
  b.built = cgbuild::buildFromDescription(kDescription, [&](const std::string& name, std::string* w) {
    auto it = b.pngs.find(name);
    // The type is spelled out because both returns of the lambda must deduce to the same one; a
    // bare std::nullopt would not compile.
    if (it == b.pngs.end()) return std::optional<cgbuild::Picture>();
    return cgbuild::decodePicture(it->second, w);
  });
  return b;
}

TEST(CgBuild, PicturesToCellsAndBack) {
  Built b = buildAll();
  ASSERT_TRUE(b.built.ok()) << b.built.errors[0];
  const cgbuild::CgFile& f = b.built.file;
  // The indexed picture is kept as it is; the true-colour one holds 400 colours, quantised to 255.
  EXPECT_EQ(f.images[0].pixels, indexedPicture().image.pixels);
  EXPECT_EQ(f.palette[3], 0x332211u * 4);
  std::set<uint8_t> used(f.images[1].pixels.begin(), f.images[1].pixels.end());
  // Index 255 must stay free in a quantised picture, or opaque pixels would turn transparent.
  EXPECT_EQ(used.size(), 255u);
  EXPECT_EQ(used.count(255), 0u);
  auto bytes = cgbuild::encodeCg(f);
  std::string why;
  auto dump = cgbuild::decodeCg(bytes, &why);
  ASSERT_TRUE(dump) << why;
  // The areas follow from the sizes: each image takes 8 bytes more than its pixels, so the second
  // starts at 72 + 8 = 80 and the palettes at 12 + 80 + 408 = 500. The 512 palette entries of 4
  // bytes then put the cell table at 2548.
  EXPECT_EQ(cgbuild::formatDump(*dump),
            "areas: images 12, palettes 500, cell table 2548\n"
            "image at 0: 12x6, row length 12\n"
            "image at 80: 20x20, row length 20\n"
            "palettes: 512 entries (2 of 256)\n"
            "cell 0: image at 0, palette entry 0, 1 part\n"
            "  part type 1 at (-6, -3) size 12x6 from (0, 0)\n"
            "cell 1: image at 0, palette entry 0, 2 parts\n"
            "  part type 2 at (0, 0) size 6x6 from (0, 0)\n"
            "  part type 1 at (10, 0) size 6x6 from (6, 0)\n"
            "cell 2: image at 80, palette entry 256, 1 part\n"
            "  part type 1 at (-5, -5) size 10x10 from (0, 0)\n"
            "cell 3: image at 80, palette entry 256, 1 part\n"
            "  part type 1 at (-5, -5) size 10x10 from (10, 0)\n"
            "cell 4: image at 80, palette entry 256, 1 part\n"
            "  part type 1 at (-5, -5) size 10x10 from (0, 10)\n");
  // The first 88 characters are the heading and two cells. An id is the bank times 65536 plus the
  // cell's index: 3 * 65536 = 196608.
  EXPECT_EQ(cgbuild::equates(f, 3).substr(0, 88),
            "; cell ids of bank 3, written by cgbuild\n.equ cell_whole, 196608\n.equ cell_left, 196609\n");
}

TEST(CgBuild, ThePlayerDrawsTheCellsPixelForPixel) {
  Built b = buildAll();
  ASSERT_TRUE(b.built.ok());
  const cgbuild::CgFile& f = b.built.file;
  Gfx g;
  g.setCg(f);
  ASSERT_EQ(g.graphics.cgs().loadCg(1), 0);
  const uint32_t back = 0x102030;
  g.background(back);
  float s = kLogicalPerPixel;  // one frame pixel per image pixel
  g.frameOf([&] {
    g.draw(0x10000, 100, 100, 0, 1, s, s);
    g.draw(0x10001, 100, 200, 0, 1, s, s);
    g.draw(0x10004, 300, 100, 0, 1, s, s);
  });
  // Both images have rows as long as they are wide, so the width serves as the row step.
  auto pixel = [&](int image, int x, int y) { return f.images[image].pixels[static_cast<size_t>(y) * f.images[image].width + x]; };
  // Cell 0's part lies at (-6, -3) from the point it is drawn at, which puts its top left pixel
  // here.
  int ox = Gfx::px(100) - 6, oy = Gfx::px(100) - 3;
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 12; ++x) {
      uint8_t p = pixel(0, x, y);
      EXPECT_EQ(g.at(ox + x, oy + y), p == 255 ? back : f.palette[p]) << x << ", " << y;
    }
  // The two-part cell: an opaque left half (its transparent corner drawn), a gap, the right half.
  EXPECT_EQ(g.at(Gfx::px(100), Gfx::px(200)), f.palette[255]);
  // The left part covers columns 0 to 5 and the right one starts at 10, so column 7 must show the
  // background.
  EXPECT_EQ(g.at(Gfx::px(100) + 7, Gfx::px(200)), back);
  EXPECT_EQ(g.at(Gfx::px(100) + 10, Gfx::px(200) + 1), f.palette[pixel(0, 6, 1)]);
  // Cell 4 is the third tile, cut from (0, 10). Its pixels index the second palette, hence the 256
  // added to each.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x)
      EXPECT_EQ(g.at(Gfx::px(300) - 5 + x, Gfx::px(100) - 5 + y), f.palette[256 + pixel(1, x, y + 10)]);
}

TEST(CgBuild, DescriptionErrorsNameTheLine) {
  // Each text has a single fault, and the number in front of the message is the line it stands on.
  // In the cells row, a 12x6 picture holds two 5x5 cells across and one down.
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"cell a missing\n", "1: no picture named 'missing'"},
      {"picture p nofile.png\n", "1: nofile.png: cannot read"},
      {"picture p sprite.png\npart 1 0 0 1 1 0 0\n", "2: part before any cell"},
      {"picture p sprite.png\ncell c p\npart 1 0 0 13 1 0 0\n", "3: the part's rectangle does not lie inside its picture"},
      {"picture p sprite.png\ncell c p\ncell c p\n", "3: cell 'c' is defined twice"},
      {"picture p sprite.png\ncells c p 5 5 9\n", "2: the picture holds 2 such cells"},
      {"frame x\n", "1: unknown statement 'frame' (picture, cell, cells, part)"},
  };
  std::string why;
  auto png = *cgbuild::encodeIndexedPng(indexedPicture(), &why);
  for (const Case& c : cases) {
    auto built = cgbuild::buildFromDescription(c.text, [&](const std::string& name, std::string* w) {
      if (name != "sprite.png") {
        *w = "cannot read";
        return std::optional<cgbuild::Picture>();
      }
      return cgbuild::decodePicture(png, w);
    });
    // Asserted, since errors[0] is read next.
    ASSERT_EQ(built.errors.size(), 1u) << c.text;
    EXPECT_EQ(built.errors[0], c.error);
  }
}

class CgBuildTool : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return dir_ / name; }
  std::string read(const std::string& name) const { return zorv::testing::readText(path(name)); }
  // The arguments may hold redirections, which the tests use to catch the program's output.
  int run(const std::string& args) const {
    return zorv::testing::runCommand(std::string(ZORV_BINARY_DIR) + "/tools/cgbuild/cgbuild " + args);
  }
  zorv::testing::TempFolder dir_{"cgbuild"};
};

TEST_F(CgBuildTool, BuildsIndexesAndDumps) {
  Built b = buildAll();
  for (auto& [name, bytes] : b.pngs) ASSERT_TRUE(zorv::writeFile(path(name), bytes));
  // The unnamed stream closes at the end of the statement, so the text is on disk before the
  // program runs.
  std::ofstream(path("game.cgd")) << kDescription;
  ASSERT_EQ(run(path("game.cgd") + " -o " + path("game.cg") + " --bank 2 --equ " + path("cells.vms")), 0);
  EXPECT_EQ(read("game.cg").size(), cgbuild::encodeCg(b.built.file).size());
  // tile2 is cell 4 of bank 2: 2 * 65536 + 4 = 131076.
  EXPECT_NE(read("cells.vms").find(".equ cell_tile2, 131076\n"), std::string::npos);
  ASSERT_EQ(run("--dump " + path("game.cg") + " > " + path("dump.txt")), 0);
  EXPECT_EQ(read("dump.txt").substr(0, 38), "areas: images 12, palettes 500, cell t");
  ASSERT_EQ(run("--index " + path("usergxx.bin") + " " + path("game.cg")), 0);
  std::string index = read("usergxx.bin");
  // The size grows with the whole path, so the index keeps the name as it was given, folder
  // included.
  EXPECT_EQ(index.size(), 199u * 8 + 1 + path("game.cg").size() + 1);
  std::ofstream(path("bad.cgd")) << "picture p none.png\n";
  EXPECT_EQ(run(path("bad.cgd") + " -o " + path("bad.cg") + " 2> " + path("err.txt")), 1);
  EXPECT_EQ(read("err.txt"), path("bad.cgd") + ":1: none.png: cannot read the picture\n");
  // A failed build must leave no output file behind.
  EXPECT_FALSE(std::filesystem::exists(path("bad.cg")));
  EXPECT_EQ(run("--dump " + path("err.txt") + " 2> /dev/null"), 1);
  // Without arguments the exit status is 2, apart from the 1 of a failed build or dump.
  EXPECT_EQ(run("2> /dev/null"), 2);
}

}  // namespace
}  // namespace zorv::player
