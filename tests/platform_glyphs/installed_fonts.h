// The font files the glyph tests pin, from the package the setup installs. A missing file fails the
// test with the package's name instead of skipping it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/glyphs/glyph_service.h"

namespace zorv::testing {

inline const std::string kIpaFolder = "/usr/share/fonts/opentype/ipafont-gothic";
inline const std::string kIpaGothic = kIpaFolder + "/ipag.ttf";    // fixed pitch
inline const std::string kIpaPGothic = kIpaFolder + "/ipagp.ttf";  // proportional
// Latin faces without Japanese, one of them fixed pitch.
inline const std::string kDejaVuFolder = "/usr/share/fonts/truetype/dejavu";
inline const std::string kDejaVuSansMono = kDejaVuFolder + "/DejaVuSansMono.ttf";

// A service set up with only a pinned file, or with only the fonts of some folders.
inline platform::GlyphServiceSetup pinnedFont(const std::string& file) {
  platform::GlyphServiceSetup setup;
  setup.fontFile = file;
  return setup;
}
inline platform::GlyphServiceSetup fontsIn(std::vector<std::string> folders) {
  platform::GlyphServiceSetup setup;
  setup.fontFolders = std::move(folders);
  return setup;
}

// Call with ASSERT_NO_FATAL_FAILURE at the start of a test that needs the IPA fonts.
inline void requireIpaFonts() {
  for (const std::string& file : {kIpaGothic, kIpaPGothic})
    ASSERT_TRUE(std::filesystem::exists(file)) << file << " is missing: install the package fonts-ipafont-gothic";
}
inline void requireDejaVuFonts() {
  ASSERT_TRUE(std::filesystem::exists(kDejaVuSansMono))
      << kDejaVuSansMono << " is missing: install the package fonts-dejavu-core";
}

}  // namespace zorv::testing
