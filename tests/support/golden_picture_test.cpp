// The golden-picture comparison: what it says and what it leaves behind when a picture differs.
#include "tests/support/golden_picture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "platform/png_file.h"

namespace zorv::testing {
namespace {

namespace fs = std::filesystem;

const std::string kGolden = "tests/system/golden/menu.png";
const fs::path kActual = fs::path(ZORV_BINARY_DIR) / "golden-actual" / kGolden;

platform::PngPicture golden(const std::string& name = kGolden) {
  std::string why;
  auto p = platform::readPng(std::string(ZORV_SOURCE_DIR) + "/" + name, &why);
  EXPECT_TRUE(p) << why;
  return p ? *p : platform::PngPicture{};
}

// (A golden of its own: the tests run at the same time, and the next one writes menu.png's.)
TEST(GoldenPicture, TheSamePicturePassesAndLeavesNothing) {
  const std::string name = "tests/system/golden/hover.png";
  const fs::path actual = fs::path(ZORV_BINARY_DIR) / "golden-actual" / name;
  platform::PngPicture p = golden(name);
  fs::remove(actual);
  EXPECT_EQ(compareGolden(PictureView{p.pixels.data(), p.width, p.height}, name), "");
  EXPECT_FALSE(fs::exists(actual));
}

// Three pixels changed, one of them only in its top byte (which a golden picture never has): all
// three are counted, the first is named with both values, and this run's picture is written where
// the answer says.
TEST(GoldenPicture, ADifferenceIsCountedAndThePictureKept) {
  platform::PngPicture p = golden();
  ASSERT_EQ(p.width, 640);
  p.pixels[5 * 640 + 7] ^= 0x000001;
  p.pixels[100 * 640 + 3] |= 0xFF000000;
  p.pixels.back() ^= 0xFFFFFF;
  const uint32_t first = p.pixels[5 * 640 + 7];
  const std::string got = compareGolden(PictureView{p.pixels.data(), p.width, p.height}, kGolden);
  char want[200];
  std::snprintf(want, sizeof want, "%s: 3 of 307200 pixels differ, the first at (7,5): %06x, golden %06x", kGolden.c_str(),
                first, first ^ 1);
  EXPECT_TRUE(got.starts_with(want)) << got;
  EXPECT_TRUE(got.ends_with("; this run's picture is " + kActual.string())) << got;
  std::string why;
  auto kept = platform::readPng(kActual.string(), &why);
  ASSERT_TRUE(kept) << why;
  p.pixels[100 * 640 + 3] &= 0xFFFFFF;  // a PNG holds no top byte
  EXPECT_EQ(kept->pixels, p.pixels);
}

TEST(GoldenPicture, AnotherSizeOrNoGoldenIsSaid) {
  const std::vector<uint32_t> small(320 * 240, 0x808080);
  EXPECT_TRUE(compareGolden(PictureView{small.data(), 320, 240}, kGolden)
                  .starts_with(kGolden + ": this run's picture is 320x240, the golden one 640x480; this run's picture is "));
  const std::string none = compareGolden(PictureView{small.data(), 320, 240}, "tests/none/golden/missing.png");
  EXPECT_TRUE(none.starts_with("tests/none/golden/missing.png: no golden picture (")) << none;
  EXPECT_TRUE(fs::exists(fs::path(ZORV_BINARY_DIR) / "golden-actual/tests/none/golden/missing.png"));
  EXPECT_EQ(compareGolden(static_cast<const platform::ClientImage*>(nullptr), kGolden), kGolden + ": no picture was taken");
  EXPECT_TRUE(compareGoldenFile("/nonexistent/shot.png", kGolden).starts_with(kGolden + ": no picture to compare with it ("));
}

}  // namespace
}  // namespace zorv::testing
