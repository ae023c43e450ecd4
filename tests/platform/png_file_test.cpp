// PNG pictures: a written picture reads back pixel for pixel, other PNG kinds read as RGB, and
// anything that is not a whole PNG is refused with a reason.
#include "platform/png_file.h"

#include <png.h>

#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

#include "common/byte_io.h"
#include "tests/support/headless.h"
#include "tests/support/png_bytes.h"

namespace zorv::platform {
namespace {

// Checks PNG encoding and decoding, in memory and through files, with pixels held as 0xRRGGBB
// words, top row first. The checksum helper computes the CRC-32 that PNG chunks carry, so that a
// test can alter a header and still present a chunk that is intact. Failures are checked by their
// reason text as well as by the empty result.
uint32_t crc32(const uint8_t* p, size_t n) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    // The bracket 0u - (c & 1u) is all ones when the low bit is set and zero otherwise, so the
    // polynomial is applied without a branch.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

TEST(PngFile, RoundTripKeepsEveryPixelAndDropsTheTopByte) {
  testing::TempFolder dir;
  // The third value carries 0xAB in its top byte and must come back as 0x123456.
  const std::vector<uint32_t> pixels = {0x00000000, 0x00FFFFFF, 0xAB123456, 0x00FF0000, 0x0000FF00, 0x000000FF};
  std::string why;
  ASSERT_TRUE(writePng(dir / "p.png", pixels.data(), 3, 2, &why)) << why;
  EXPECT_FALSE(std::filesystem::exists(dir / "p.png.part"));
  auto pic = readPng(dir / "p.png", &why);
  ASSERT_TRUE(pic) << why;
  EXPECT_EQ(pic->width, 3);
  EXPECT_EQ(pic->height, 2);
  EXPECT_EQ(pic->pixels, (std::vector<uint32_t>{0x000000, 0xFFFFFF, 0x123456, 0xFF0000, 0x00FF00, 0x0000FF}));
  EXPECT_EQ(pic->at(2, 0), 0x123456u);
}

TEST(PngFile, GreyAndTransparentPicturesReadAsRgbOnBlack) {
  auto grey = decodePng(testing::pngBytes(PNG_FORMAT_GRAY, {0, 128, 255}, 3, 1));
  ASSERT_TRUE(grey);
  EXPECT_EQ(grey->pixels, (std::vector<uint32_t>{0x000000, 0x808080, 0xFFFFFF}));

  // The second pixel is white with alpha 0, so nothing of it remains over black and it reads as 0.
  auto rgba = decodePng(testing::pngBytes(PNG_FORMAT_RGBA, {0x12, 0x34, 0x56, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}, 2, 1));
  ASSERT_TRUE(rgba);
  EXPECT_EQ(rgba->pixels, (std::vector<uint32_t>{0x123456, 0x000000}));
}

TEST(PngFile, RefusesWhatIsNotAWholePng) {
  const std::vector<uint32_t> pixels(64 * 64, 0x00336699);
  auto good = encodePng(pixels.data(), 64, 64);
  ASSERT_TRUE(good);
  // Half the file still has its signature and header, so it gets past the "not a PNG" test and
  // fails later as damaged.
  std::vector<uint8_t> truncated(good->begin(), good->begin() + good->size() / 2);
  std::vector<uint8_t> notPng = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0};
  // A valid header (its checksum fixed) that claims 100000 x 100000 pixels.
  std::vector<uint8_t> huge = *good;
  // Width and height as big-endian 32-bit numbers: 0x000186A0 is 100000.
  const uint8_t dims[8] = {0, 1, 0x86, 0xA0, 0, 1, 0x86, 0xA0};
  // Offset 16 skips the 8-byte signature, the 4-byte chunk length and the 4-byte chunk type.
  std::memcpy(huge.data() + 16, dims, 8);
  uint32_t crc = crc32(huge.data() + 12, 17);  // chunk type and data of IHDR
  // The checksum follows the 17 bytes it covers, at 12 + 17 = 29, highest byte first.
  for (int i = 0; i < 4; ++i) huge[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reasonStart;
  };
  const Case cases[] = {
      {"empty", {}, "not a PNG file"},
      {"not a PNG", notPng, "not a PNG file"},
      {"truncated", truncated, "damaged PNG file"},
      {"huge", huge, "picture too large (100000x100000)"},  // refused before anything is allocated
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(decodePng(c.bytes, &why)) << c.name;
    // Searching backwards from position 0 can match only at the start, so this compares the prefix
    // and leaves the rest of the message open.
    EXPECT_EQ(why.rfind(c.reasonStart, 0), 0u) << c.name << ": " << why;
  }

  std::string why;
  EXPECT_FALSE(readPng("/nonexistent/x.png", &why));
  EXPECT_EQ(why, "cannot read /nonexistent/x.png: No such file or directory");
  EXPECT_FALSE(encodePng(pixels.data(), 0, 5, &why));
  EXPECT_EQ(why, "bad picture size 0x5");
  EXPECT_FALSE(writePng("/nonexistent/x.png", pixels.data(), 1, 1, &why));
  EXPECT_EQ(why, "cannot write /nonexistent/x.png: No such file or directory");
}

}  // namespace
}  // namespace zorv::platform
