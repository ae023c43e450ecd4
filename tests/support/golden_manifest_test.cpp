// The manifest of the golden pictures: the one kept in git matches the pictures, and a picture
// changed, added or removed shows as a line naming it.
#include "tests/support/golden_manifest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "common/byte_io.h"
#include "platform/png_file.h"
#include "tests/support/scratch.h"

namespace zorv::testing {
namespace {

namespace fs = std::filesystem;

// Puts each difference on a line of its own for a failure message.
std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

// Fails as soon as a PNG under the source tree's tests folder is added, removed or altered without
// the manifest being written again.
TEST(GoldenManifest, ListsEveryGoldenPictureAsItIs) {
  std::string why;
  auto kept = readFile(std::string(ZORV_SOURCE_DIR) + "/" + std::string(kGoldenManifest), &why);
  ASSERT_TRUE(kept) << why;
  auto now = manifestOf(ZORV_SOURCE_DIR, &why);
  ASSERT_TRUE(now) << why;
  const std::vector<std::string> differences = manifestDifferences(std::string(kept->begin(), kept->end()), *now);
  EXPECT_TRUE(differences.empty()) << joined(differences) << "Once every changed picture is right, run "
                                   << kRegenerateManifest << " and say in the commit why each one changed.";
}

// Writes a 4x3 picture of one colour, hence the 12 pixels. A failed ASSERT here leaves just this
// helper, not the test that called it.
void writePicture(const TempFolder& root, const std::string& path, uint32_t colour) {
  const std::vector<uint32_t> pixels(12, colour);
  fs::create_directories(fs::path(root / path).parent_path());
  std::string why;
  ASSERT_TRUE(platform::writePng(root / path, pixels.data(), 4, 3, &why)) << why;
}

TEST(GoldenManifest, NamesEachPictureChangedAddedOrGone) {
  TempFolder root("manifest");
  writePicture(root, "tests/a/golden/one.png", 0x102030);
  writePicture(root, "tests/b/two.png", 0x405060);
  // Lies beside a picture, to show that the extension decides what is listed.
  root.write("tests/a/golden/notes.txt", "not a picture");
  std::string why;
  auto kept = manifestOf(root.path(), &why);
  ASSERT_TRUE(kept) << why;
  EXPECT_NE(kept->find("tests/a/golden/one.png 4x3 "), std::string::npos) << *kept;
  EXPECT_EQ(kept->find("notes.txt"), std::string::npos) << *kept;
  EXPECT_TRUE(manifestDifferences(*kept, *kept).empty());

  // One bit of the colour changes and the size stays 4x3, so the hash alone has to show the
  // difference.
  writePicture(root, "tests/a/golden/one.png", 0x102031);
  writePicture(root, "tests/c/three.png", 0);
  fs::remove(root / "tests/b/two.png");
  auto now = manifestOf(root.path(), &why);
  ASSERT_TRUE(now) << why;
  // The kept text has two heading lines and two pictures, so the three lines added are 5, 6 and 7.
  // The comment and the blank line are skipped but counted, which makes 7 the malformed one, the
  // `+ 3` below.
  const std::vector<std::string> d = manifestDifferences(*kept + "# a comment\n\nno-size-or-hash\n", *now);
  ASSERT_EQ(d.size(), 4u) << joined(d);
  EXPECT_EQ(d[0], std::string(kGoldenManifest) + ":" + std::to_string(std::count(kept->begin(), kept->end(), '\n') + 3) +
                      ": not \"PATH WIDTHxHEIGHT HASH\"");
  EXPECT_TRUE(d[1].starts_with("tests/a/golden/one.png: 4x3 ")) << d[1];
  EXPECT_NE(d[1].find(" in the manifest, 4x3 "), std::string::npos) << d[1];
  // The new picture comes before the missing one although "tests/b" sorts before "tests/c":
  // missing pictures are gathered in a second pass.
  EXPECT_EQ(d[2], "tests/c/three.png: not in the manifest");
  EXPECT_EQ(d[3], "tests/b/two.png: in the manifest, but there is no such picture");
}

TEST(GoldenManifest, APictureThatCannotBeReadIsNamed) {
  TempFolder root("manifest");
  // Begins with the eight-byte PNG signature, but no valid chunk follows, so decoding has to fail.
  root.write("tests/golden/broken.png", "\x89PNG\r\n\x1a\n and then nothing");
  std::string why;
  EXPECT_FALSE(manifestOf(root.path(), &why));
  // The path is given relative to the root, as in the manifest, with the decoder's reason after
  // it.
  EXPECT_TRUE(why.starts_with("tests/golden/broken.png: ")) << why;
}

}  // namespace
}  // namespace zorv::testing
