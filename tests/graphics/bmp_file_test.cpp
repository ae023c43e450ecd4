/*
 * Builds BMP files byte by byte in memory and checks which of them decodeBmp loads, what the
 * surface then holds, and that a refused file leaves it empty with a reason. A reader test fills a
 * BmpFixture, bmpFile lays it out as headers, table and pixels, and pixels are compared as
 * 0xRRGGBB. tableColour repeats the colour formula inside bmpFile, so the two must change
 * together. The other tests compare encodeBmp with a spelled-out byte list and send saveBmp and
 * loadBmp through real files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/byte_io.h"
#include "engine/graphics/bmp_file.h"
#include "tests/graphics/pictures.h"

namespace zorv::engine {
namespace {

using testing::pixelAt;

void put16(std::vector<uint8_t>& v, size_t at, uint32_t x) {
  v[at] = static_cast<uint8_t>(x), v[at + 1] = static_cast<uint8_t>(x >> 8);
}
void put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
  for (int i = 0; i < 4; ++i) v[at + i] = static_cast<uint8_t>(x >> (8 * i));
}

// A BMP file as games ship them: the two headers, `table` colour entries, then `pixels`.
struct BmpFixture {
  // The tests fill these fields by position, so their order matters: {3, 2, 4, 0, 3, 40, 3, {...}}
  // is 3 x 2 pixels, 4 bits, uncompressed, 3 colours used, a 40-byte header and 3 table entries.
  int32_t width = 1, height = 1;
  uint16_t bits = 24;
  uint32_t compression = 0;
  uint32_t clrUsed = 0;
  uint32_t headerSize = 40;
  // Entries really written, kept apart from clrUsed so that a file can hold 256 colours while its
  // header says 0.
  int tableEntries = 0;
  std::vector<uint8_t> pixels;
};

std::vector<uint8_t> bmpFile(const BmpFixture& b) {
  // Room for the 40-byte layout even when the header claims to be shorter.
  std::vector<uint8_t> f(14 + std::max<uint32_t>(b.headerSize, 40) + 4 * static_cast<size_t>(b.tableEntries), 0);
  f[0] = 'B', f[1] = 'M';
  put32(f, 2, static_cast<uint32_t>(f.size() + b.pixels.size()));
  // The vector holds only headers and table so far, so its size is where the pixels will start: 14
  // + 40 + 4 * 3 = 66 with three colours.
  put32(f, 10, static_cast<uint32_t>(f.size()));
  put32(f, 14, b.headerSize);
  put32(f, 18, static_cast<uint32_t>(b.width));
  // The cast keeps the bit pattern of a negative height, which marks top-down rows: -2 is stored
  // as FE FF FF FF.
  put32(f, 22, static_cast<uint32_t>(b.height));
  put16(f, 26, 1);
  put16(f, 28, b.bits);
  put32(f, 30, b.compression);
  put32(f, 46, b.clrUsed);
  // Colour i: blue i * 10, green 0, red 255 - i.
  for (int i = 0; i < b.tableEntries; ++i) {
    // The table begins after the header size the file claims: at 54 for 40 bytes, at 138 for 124.
    size_t at = 14 + b.headerSize + 4 * static_cast<size_t>(i);
    f[at] = static_cast<uint8_t>(i * 10), f[at + 2] = static_cast<uint8_t>(255 - i);
  }
  f.insert(f.end(), b.pixels.begin(), b.pixels.end());
  return f;
}

// Masking the blue repeats the byte cast in bmpFile: entry 200 has 2000 & 0xFF = 208 for blue and
// 55 for red, so 0x3700D0.
uint32_t tableColour(int i) { return static_cast<uint32_t>((255 - i) << 16 | ((i * 10) & 0xFF)); }

struct DepthCase {
  const char* what;
  BmpFixture fixture;
  std::vector<uint32_t> want;  // the first row from the top, left to right
};

// Three pixels wide, so that every depth has padded rows; two rows, bottom row first in the file.
TEST(BmpReader, ReadsEveryDepthWithPaddedRowsAndShortTables) {
  // The row that is not compared is all zeros, so an upside-down load shows. At 1 bit, 0xA0 starts
  // with binary 101, hence indices 1, 0, 1; at 4 bits, 0x21 0x00 gives 2, 1, 0, high half first.
  // The 16-bit words 0x001F, 0x03E0 and 0x7C00 are five-bit blue, green and red at full strength,
  // which must widen to 255 and not 248.
  const DepthCase cases[] = {
      {"1 bit", {3, 2, 1, 0, 0, 40, 2, {0x00, 0, 0, 0, 0xA0, 0, 0, 0}}, {tableColour(1), tableColour(0), tableColour(1)}},
      {"4 bits, 3 colours", {3, 2, 4, 0, 3, 40, 3, {0, 0, 0, 0, 0x21, 0x00, 0, 0}}, {tableColour(2), tableColour(1), tableColour(0)}},
      {"8 bits, 5 colours", {3, 2, 8, 0, 5, 40, 5, {0, 0, 0, 0, 4, 3, 2, 0}}, {tableColour(4), tableColour(3), tableColour(2)}},
      {"8 bits, full table", {3, 2, 8, 0, 0, 40, 256, {0, 0, 0, 0, 200, 1, 0, 0}}, {tableColour(200), tableColour(1), tableColour(0)}},
      {"16 bits", {3, 2, 16, 0, 0, 40, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0x1F, 0x00, 0xE0, 0x03, 0x00, 0x7C, 0, 0}},
       {0x0000FF, 0x00FF00, 0xFF0000}},
      {"24 bits", {3, 2, 24, 0, 0, 40, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0}},
       {0x030201, 0x060504, 0x090807}},
      {"32 bits", {3, 2, 32, 0, 0, 40, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0}},
       {0x030201, 0x060504, 0x090807}},
      {"longer header", {3, 2, 8, 0, 2, 124, 2, {0, 0, 0, 0, 1, 0, 1, 0}}, {tableColour(1), tableColour(0), tableColour(1)}},
      {"top-down rows", {3, -2, 24, 0, 0, 40, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
       {0x030201, 0x060504, 0x090807}},
  };
  for (const DepthCase& c : cases) {
    Surface s;
    s.transMode = TransMode::Alpha;  // attributes survive a load
    std::string why;
    ASSERT_TRUE(decodeBmp(bmpFile(c.fixture), s, &why)) << c.what << ": " << why;
    EXPECT_EQ(s.width, 3) << c.what;
    EXPECT_EQ(s.height, 2) << c.what;
    EXPECT_EQ(s.bitCount(), c.fixture.bits) << c.what;
    EXPECT_EQ(s.transMode, TransMode::Alpha) << c.what;
    Surface shown;
    shown.create(3, 2);
    // Copying into a 24-bit surface gives every depth the same form for pixelAt.
    shown.copyFrom(0, 0, 3, 2, s, 0, 0);
    for (int x = 0; x < 3; ++x) EXPECT_EQ(pixelAt(shown, x, 0), c.want[x]) << c.what << " x=" << x;
  }
}

TEST(BmpReader, PaletteEntriesFollowTheDepthAndUnlistedColoursAreBlack) {
  Surface s;
  ASSERT_TRUE(decodeBmp(bmpFile({2, 1, 8, 0, 3, 40, 3, {2, 7, 0, 0}}), s, nullptr));
  // The depth sizes the palette, not the file: 256 entries of 4 bytes although three were stored,
  // so every index a pixel byte can hold has an entry.
  EXPECT_EQ(s.paletteEntries, 256);
  EXPECT_EQ(s.colours.size(), 256u * 4);
  EXPECT_EQ(pixelAt(s, 0, 0), tableColour(2));
  EXPECT_EQ(pixelAt(s, 1, 0), 0u);  // index 7 lies past the three colours in the file
}

// Files a user may have: each is refused with a reason or loads what it holds, never read past.
TEST(BmpReader, MalformedFilesAreRefusedOrLoadWhatTheyHold) {
  struct Bad {
    const char* what;
    std::vector<uint8_t> file;
    bool loads;
  };
  auto file = [](BmpFixture b) { return bmpFile(b); };
  std::vector<uint8_t> truncatedHeader = file({2, 2, 24, 0, 0, 40, 0, {}});
  truncatedHeader.resize(40);
  std::vector<uint8_t> notBmp = file({2, 2, 24, 0, 0, 40, 0, std::vector<uint8_t>(16)});
  notBmp[0] = 'P';
  std::vector<uint8_t> shortTable = file({2, 2, 8, 0, 0, 40, 256, {}});
  // Leaves 25 of the 256 entries that clrUsed 0 implies at 8 bits.
  shortTable.resize(54 + 100);
  // The 32768 x 32768 picture needs 2^32 bytes at 32 bits, a size that wraps to 0 in 32-bit
  // arithmetic. The 12-byte header case still has room for a full header and 64 pixel bytes, so
  // its length is not the reason for refusal.
  const Bad cases[] = {
      {"header cut short", truncatedHeader, false},
      {"not a BMP", notBmp, false},
      {"colour table cut short", shortTable, false},
      {"bit count 0", file({2, 2, 0, 0, 0, 40, 0, std::vector<uint8_t>(16)}), false},
      {"bit count 7", file({2, 2, 7, 0, 0, 40, 0, std::vector<uint8_t>(16)}), false},
      {"colours used above 256", file({2, 2, 8, 0, 300, 40, 300, std::vector<uint8_t>(8)}), false},
      {"colours used above 16 for 4 bits", file({2, 2, 4, 0, 17, 40, 17, std::vector<uint8_t>(8)}), false},
      {"huge width", file({1 << 20, 1, 24, 0, 0, 40, 0, {}}), false},
      {"huge height", file({1, -(1 << 30), 24, 0, 0, 40, 0, {}}), false},
      {"huge picture within side limits", file({32768, 32768, 32, 0, 0, 40, 0, {}}), false},
      {"zero width", file({0, 2, 24, 0, 0, 40, 0, {}}), false},
      {"zero height", file({2, 0, 24, 0, 0, 40, 0, {}}), false},
      {"old 12-byte header", file({2, 2, 24, 0, 0, 12, 0, std::vector<uint8_t>(64)}), false},
      {"pixels cut short", file({2, 2, 24, 0, 0, 40, 0, {9, 9, 9, 9, 9}}), true},
      {"compressed", file({2, 2, 8, 1, 0, 40, 256, {1, 2, 3}}), true},
  };
  for (const Bad& c : cases) {
    Surface s;
    std::string why;
    bool ok = decodeBmp(c.file, s, &why);
    EXPECT_EQ(ok, c.loads) << c.what;
    if (!ok) {
      EXPECT_FALSE(why.empty()) << c.what;
      EXPECT_TRUE(s.empty()) << c.what;
    }
  }
}

TEST(BmpReader, ShortPixelDataKeepsTheMissingRowsZero) {
  Surface s;
  // Bottom row complete (6 bytes and 2 of padding), top row missing.
  ASSERT_TRUE(decodeBmp(bmpFile({2, 2, 24, 0, 0, 40, 0, {1, 2, 3, 4, 5, 6, 0, 0, 7}}), s, nullptr));
  EXPECT_EQ(pixelAt(s, 0, 1), 0x030201u);
  EXPECT_EQ(pixelAt(s, 1, 1), 0x060504u);
  // The ninth pixel byte, 7, is the blue of the top-left pixel: a partly present row is used as
  // far as it goes and the rest stays 0.
  EXPECT_EQ(pixelAt(s, 0, 0), 0x000007u);
  EXPECT_EQ(pixelAt(s, 1, 0), 0u);
  Surface compressed;
  ASSERT_TRUE(decodeBmp(bmpFile({2, 1, 8, 1, 0, 40, 256, {5, 5, 5, 5}}), compressed, nullptr));
  // Two 8-bit pixels take 4 bytes with padding. The stored 5s must not reach them, as compressed
  // data is left undecoded.
  EXPECT_EQ(compressed.bits, std::vector<uint8_t>(4, 0));
}

// saveBmp's bytes, spelled out: a 2 x 2 picture, rows of 6 bytes padded to 8.
TEST(BmpWriter, WritesHeadersWithoutTableAndPaddedBottomUpRows) {
  Surface s;
  s.create(2, 2);
  testing::setPixel(s, 0, 0, 0x010203);  // top-left
  testing::setPixel(s, 1, 1, 0x0A0B0C);  // bottom-right
  s.info.clrUsed = 9;                    // cleared in the file
  // File size 70 is 54 bytes of headers plus two rows of 8; the pixels start at 54 because no
  // table is written.
  const std::vector<uint8_t> want = {
      'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,                        // file header
      40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,          // size, w, h, planes, bits, compression
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,            // image size, resolution, colours
      0, 0, 0, 0x0C, 0x0B, 0x0A, 0, 0,                                       // bottom row
      0x03, 0x02, 0x01, 0, 0, 0, 0, 0,                                       // top row
  };
  EXPECT_EQ(encodeBmp(s), want);
  Surface back;
  ASSERT_TRUE(decodeBmp(want, back, nullptr));
  EXPECT_EQ(testing::firstDifference(back, s), "");
}

TEST(BmpFiles, LoadTellsMissingFromUnusableAndSaveRefusesOtherDepths) {
  auto dir = std::filesystem::path(ZORV_BINARY_DIR) / "bmp_files_test";
  std::filesystem::create_directories(dir);
  Surface s = testing::solidPicture(3, 3, 0x445566);
  ASSERT_TRUE(saveBmp(s, (dir / "good.bmp").string()));
  ASSERT_TRUE(writeFile((dir / "bad.bmp").string(), std::vector<uint8_t>{'B', 'M', 1, 2, 3}));
  Surface loaded = testing::solidPicture(1, 1, 0);
  EXPECT_EQ(loadBmp((dir / "good.bmp").string(), loaded), LoadResult::Loaded);
  EXPECT_EQ(testing::firstDifference(loaded, s), "");
  std::string why;
  EXPECT_EQ(loadBmp((dir / "bad.bmp").string(), loaded, &why), LoadResult::Unusable);
  EXPECT_NE(why, "");
  // Before this load the surface held the 3 x 3 picture from good.bmp, so a failed load has to
  // clear it.
  EXPECT_TRUE(loaded.empty());
  EXPECT_EQ(loadBmp((dir / "none.bmp").string(), loaded), LoadResult::Missing);
  Surface eight;
  eight.create(2, 2, 8);
  EXPECT_FALSE(saveBmp(eight, (dir / "eight.bmp").string(), &why));
}

}  // namespace
}  // namespace zorv::engine
