// Pictures against golden PNGs kept in git, for the tests of every program. A golden picture is
// named by its path in the repository ("tests/system/golden/menu.png"); every one is listed in
// tests/goldens.manifest. When a picture differs (or has no golden one yet), this run's picture is
// written to build/golden-actual/ under the golden's own path and named in the answer, so that it
// can be looked at and, once right, copied over the golden one.
#pragma once

#include <cstdint>
#include <string>

namespace zorv::platform {
class ClientImage;
}

namespace zorv::testing {

// width x height pixels 0x00RRGGBB, rows top to bottom. The top byte counts: golden pictures have
// none, so a picture that leaves one in its pixels differs.
struct PictureView {
  const uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
};

// "" when the picture equals the golden one; otherwise the golden's name, the sizes or how many
// pixels differ (and the first of them), and where this run's picture went.
std::string compareGolden(PictureView got, const std::string& golden);
// A window picture (nullptr: none was taken).
std::string compareGolden(const platform::ClientImage* got, const std::string& golden);
// A PNG file a run wrote, a screenshot say.
std::string compareGoldenFile(const std::string& shotPng, const std::string& golden);

// Whether two window pictures are the same, pixel for pixel (false when either is missing).
bool samePicture(const platform::ClientImage* a, const platform::ClientImage* b);

}  // namespace zorv::testing
