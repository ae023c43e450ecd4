// The installed Japanese fixed-pitch faces the font menu offers.
#include "platform/fonts.h"

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "common/sjis.h"

namespace zorv::platform {
namespace {

TEST(Fonts, TheInstalledJapaneseFixedPitchFaces) {
  ASSERT_TRUE(std::filesystem::exists("/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"))
      << "needs the package fonts-ipafont-gothic (./zorv setup installs it)";
  std::vector<std::string> faces = installedJapaneseFixedFaces();
  auto listed = [&](std::string_view utf8) {
    return std::find(faces.begin(), faces.end(), utf8ToSjis(utf8)) != faces.end();
  };
  EXPECT_TRUE(listed("IPAゴシック"));    // half-width Latin, full-width kana and kanji
  EXPECT_FALSE(listed("IPA Pゴシック"));  // proportional
  EXPECT_FALSE(listed("IPAGothic"));     // each face once, by its Japanese name
  EXPECT_TRUE(std::is_sorted(faces.begin(), faces.end()));
}

}  // namespace
}  // namespace zorv::platform
