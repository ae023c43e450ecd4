#include "platform/cursor_file.h"

#include <gtest/gtest.h>
#include <png.h>

#include <vector>

#include "common/byte_io.h"
#include "tests/support/png_bytes.h"

namespace zorv::platform {
namespace {

using Bytes = std::vector<uint8_t>;

// A 2x2 monochrome cursor with its hot spot at (1, 0), written out byte by byte. Top row: a black
// pixel under the mask (transparent) and a white one under the mask (inverts: shown black); bottom
// row: white without mask (opaque white) and black under the mask (transparent).
const Bytes kMono = {
    0x00, 0x00, 0x02, 0x00, 0x01, 0x00,              // reserved, type 2 (cursor), one image
    0x02, 0x02, 0x02, 0x00, 0x01, 0x00, 0x00, 0x00,  // 2x2, 2 colours, hot spot (1, 0)
    0x40, 0x00, 0x00, 0x00, 0x16, 0x00, 0x00, 0x00,  // 64 bytes at offset 22
    0x28, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,  // header size 40, width 2
    0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00,  // height 4 (picture and mask), 1 plane, 1 bit
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // no compression, image size 0
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // resolution
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // colours used 0 (all two), important 0
    0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00,  // palette: black, white
    0x80, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00,  // colour rows, bottom first: 10, 01
    0x40, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00,  // mask rows, bottom first: 01, 11
};

void put16(Bytes& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void put32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// One bitmap image: header, palette, colour rows and mask rows, given top row first.
Bytes dib(int width, int height, int depth, const std::vector<uint32_t>& palette, const std::vector<Bytes>& rows,
          const std::vector<Bytes>& maskRows) {
  ByteWriter w;
  w.writeU32(40);
  w.writeI32(width);
  w.writeI32(height * 2);
  w.writeU16(1);
  w.writeU16(static_cast<uint16_t>(depth));
  for (int i = 0; i < 6; ++i) w.writeU32(i == 4 ? static_cast<uint32_t>(palette.size()) : 0);
  for (uint32_t c : palette) w.writeU32(c);
  auto emit = [&](const std::vector<Bytes>& rs) {
    for (auto r = rs.rbegin(); r != rs.rend(); ++r) {
      Bytes row = *r;
      while (row.size() % 4) row.push_back(0);
      w.writeBytes(row.data(), row.size());
    }
  };
  emit(rows);
  emit(maskRows);
  return w.take();
}

struct Image {
  int width, height, hotX, hotY;
  Bytes data;
};

Bytes cursorFile(const std::vector<Image>& images, uint16_t type = 2) {
  ByteWriter w;
  w.writeU16(0);
  w.writeU16(type);
  w.writeU16(static_cast<uint16_t>(images.size()));
  uint32_t offset = static_cast<uint32_t>(6 + 16 * images.size());
  for (const Image& im : images) {
    w.writeU8(static_cast<uint8_t>(im.width));
    w.writeU8(static_cast<uint8_t>(im.height));
    w.writeU8(0);
    w.writeU8(0);
    w.writeU16(static_cast<uint16_t>(im.hotX));
    w.writeU16(static_cast<uint16_t>(im.hotY));
    w.writeU32(static_cast<uint32_t>(im.data.size()));
    w.writeU32(offset);
    offset += static_cast<uint32_t>(im.data.size());
  }
  for (const Image& im : images) w.writeBytes(im.data.data(), im.data.size());
  return w.take();
}

Bytes png(int width, int height, const std::vector<uint8_t>& rgba) {
  return testing::pngBytes(PNG_FORMAT_RGBA, rgba, width, height);
}

TEST(CursorFile, MonochromeCursorWithMaskAndHotSpot) {
  std::string why;
  auto c = readCursorFile(kMono, &why);
  ASSERT_TRUE(c) << why;
  EXPECT_EQ(c->width, 2);
  EXPECT_EQ(c->height, 2);
  EXPECT_EQ(c->hotX, 1);
  EXPECT_EQ(c->hotY, 0);
  EXPECT_EQ(c->rgba, (std::vector<uint32_t>{0x00000000, 0xFF000000, 0xFFFFFFFF, 0x00000000}));
}

TEST(CursorFile, EveryDepthGivesTheSameColours) {
  // Two pixels, red then green; the mask leaves both opaque unless the picture has its own alpha.
  const std::vector<uint32_t> palette = {0x00000000, 0x00FF0000, 0x0000FF00};
  const Bytes opaque = {0x00};
  struct Case {
    int depth;
    std::vector<uint32_t> palette;
    Bytes row;
    std::vector<Bytes> mask;
    std::vector<uint32_t> want;
  } cases[] = {
      {4, palette, {0x12}, {opaque}, {0xFFFF0000, 0xFF00FF00}},
      {8, palette, {0x01, 0x02}, {opaque}, {0xFFFF0000, 0xFF00FF00}},
      {24, {}, {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00}, {opaque}, {0xFFFF0000, 0xFF00FF00}},
      // 32 bits without any alpha: the mask decides (the second pixel is masked out).
      {32, {}, {0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00}, {{0x40}}, {0xFFFF0000, 0x00000000}},
      // 32 bits with alpha: the mask is ignored and may even be absent.
      {32, {}, {0x00, 0x00, 0xFF, 0x80, 0x00, 0xFF, 0x00, 0xFF}, {}, {0x80FF0000, 0xFF00FF00}},
      // A pixel index beyond the colour table shows black instead of reading past it.
      {8, palette, {0x07, 0x02}, {opaque}, {0xFF000000, 0xFF00FF00}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.depth);
    auto file = cursorFile({{2, 1, 0, 0, dib(2, 1, k.depth, k.palette, {k.row}, k.mask)}});
    std::string why;
    auto c = readCursorFile(file, &why);
    ASSERT_TRUE(c) << why;
    EXPECT_EQ(c->rgba, k.want);
  }
}

TEST(CursorFile, PngImage) {
  auto file = cursorFile({{2, 1, 1, 0, png(2, 1, {255, 0, 0, 255, 0, 0, 255, 64})}});
  std::string why;
  auto c = readCursorFile(file, &why);
  ASSERT_TRUE(c) << why;
  EXPECT_EQ(c->width, 2);
  EXPECT_EQ(c->hotX, 1);
  EXPECT_EQ(c->rgba, (std::vector<uint32_t>{0xFFFF0000, 0x400000FF}));
}

TEST(CursorFile, ChoosesTheImageNearestTheDesktopSizeThenTheDeepest) {
  auto pixel = [](int depth, uint8_t blue) {
    if (depth == 24) return dib(1, 1, 24, {}, {{blue, 0, 0}}, {{0x00}});
    return dib(1, 1, 8, {0, blue}, {{0x01}}, {{0x00}});
  };
  // Directory sizes are hints only: 16 and 48 are equally near 32, so the deeper picture wins.
  auto file = cursorFile({{16, 16, 0, 0, pixel(8, 0x11)}, {48, 48, 0, 0, pixel(24, 0x22)}, {64, 64, 0, 0, pixel(24, 0x33)}});
  auto c = readCursorFile(file);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->rgba[0], 0xFF000022u);

  // The preferred picture is damaged (a 16-bit bitmap): the next one is taken.
  Bytes broken = pixel(24, 0x44);
  put16(broken, 14, 16);
  file = cursorFile({{32, 32, 0, 0, broken}, {16, 16, 0, 0, pixel(24, 0x55)}});
  c = readCursorFile(file);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->rgba[0], 0xFF000055u);
}

TEST(CursorFile, HotSpotIsKeptInsideThePictureAndIconsHaveNone) {
  auto image = dib(2, 1, 24, {}, {{0, 0, 0, 0, 0, 0}}, {{0x00}});
  auto c = readCursorFile(cursorFile({{2, 1, 9, 7, image}}));
  ASSERT_TRUE(c);
  EXPECT_EQ(c->hotX, 1);
  EXPECT_EQ(c->hotY, 0);
  // In an icon directory those two fields are planes and bit count, not a hot spot.
  c = readCursorFile(cursorFile({{2, 1, 1, 24, image}}, 1));
  ASSERT_TRUE(c);
  EXPECT_EQ(c->hotX, 0);
  EXPECT_EQ(c->hotY, 0);
}

TEST(CursorFile, MalformedFilesGiveAReason) {
  auto patched = [](size_t at, int size, uint32_t v) {
    Bytes b = kMono;
    if (size == 2)
      put16(b, at, static_cast<uint16_t>(v));
    else
      put32(b, at, v);
    return b;
  };
  auto truncated = [](size_t n) { return Bytes(kMono.begin(), kMono.begin() + n); };
  auto bigPng = cursorFile({{0, 0, 0, 0, png(257, 1, Bytes(257 * 4, 0))}});
  auto badPng = cursorFile({{1, 1, 0, 0, Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I'}}});
  auto noMask = cursorFile({{2, 1, 0, 0, dib(2, 1, 24, {}, {{0, 0, 0, 0, 0, 0}}, {})}});
  struct Case {
    const char* name;
    Bytes file;
    const char* reason;
  } cases[] = {
      {"empty", {}, "too short"},
      {"bitmap file", patched(2, 2, 0x4D42), "not a cursor"},
      {"reserved set", patched(0, 2, 1), "not a cursor"},
      {"no images", patched(4, 2, 0), "no image"},
      {"directory past the end", patched(4, 2, 200), "truncated image directory"},
      {"image outside the file", patched(18, 4, 5000), "outside"},
      {"header cut", truncated(40), "truncated bitmap header"},
      {"header size too large", patched(22, 4, 0x10000), "truncated bitmap header"},
      {"zero width", patched(26, 4, 0), "not a cursor picture"},
      {"too wide", patched(26, 4, 300), "not a cursor picture"},
      {"negative height", patched(30, 4, 0xFFFFFFFC), "not a cursor picture"},
      {"16 bits", patched(36, 2, 16), "16-bit"},
      {"compressed", patched(38, 4, 1), "compressed"},
      {"colour table too large", patched(54, 4, 3), "colour table"},
      {"pixels cut", truncated(72), "truncated bitmap"},
      {"mask cut", truncated(80), "AND mask"},
      {"24-bit without mask", noMask, "AND mask"},
      {"damaged PNG", badPng, "PNG"},
      {"PNG too large", bigPng, "too large"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::string why;
    EXPECT_FALSE(readCursorFile(k.file, &why));
    EXPECT_NE(why.find(k.reason), std::string::npos) << why;
  }
}

TEST(CursorFile, EveryPrefixOfAGoodFileIsReadSafely) {
  // Run under the address sanitizer, this shows no prefix makes the reader look past its buffer.
  std::vector<Bytes> files = {kMono, cursorFile({{2, 1, 0, 0, png(2, 1, Bytes(8, 200))}}),
                              cursorFile({{2, 1, 0, 0, dib(2, 1, 4, {0, 0xFF}, {{0x10}}, {{0x00}})}})};
  for (const Bytes& f : files)
    for (size_t n = 0; n < f.size(); ++n) {
      Bytes copy(f.begin(), f.begin() + n);  // its own allocation, so a read past n is caught
      auto c = readCursorFile(copy);
      if (c) {
        EXPECT_EQ(c->rgba.size(), static_cast<size_t>(c->width) * c->height);
      }
    }
}

TEST(CursorFile, LoadNamesTheFile) {
  std::string why;
  EXPECT_FALSE(loadCursorFile("/nonexistent/arrow.cur", &why));
  EXPECT_NE(why.find("/nonexistent/arrow.cur"), std::string::npos);
}

}  // namespace
}  // namespace zorv::platform
