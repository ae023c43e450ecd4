// Window pictures against golden PNGs in tests/system/golden/. A picture that differs (or has no
// golden one yet) is written to build/OUT_FOLDER/NAME.png and named in the answer, to be looked at
// and, once right, copied over.
#pragma once

#include <filesystem>
#include <string>

#include "platform/png_file.h"
#include "platform/window.h"

namespace zorv::testing {

// Empty when the picture equals the golden one; otherwise what differs and where this run's is.
inline std::string compareGolden(const platform::ClientImage* got, const std::string& name, const std::string& outFolder) {
  namespace fs = std::filesystem;
  if (!got) return name + ": no picture was taken";
  const fs::path out = fs::path(ZORV_BINARY_DIR) / outFolder / (name + ".png");
  auto keep = [&] {
    fs::create_directories(out.parent_path());
    platform::writePng(out.string(), got->data(), platform::kClientWidth, platform::kClientHeight);
  };
  std::string why;
  auto want = platform::readPng((fs::path(ZORV_SOURCE_DIR) / "tests/system/golden" / (name + ".png")).string(), &why);
  if (!want) {
    keep();
    return name + ": no golden picture (" + why + "); this run's is " + out.string();
  }
  for (int y = 0; y < platform::kClientHeight; ++y)
    for (int x = 0; x < platform::kClientWidth; ++x)
      if (want->at(x, y) != got->at(x, y)) {
        keep();
        return name + ": differs at (" + std::to_string(x) + "," + std::to_string(y) + "); this run's is " +
               out.string();
      }
  return "";
}

// Whether two window pictures are the same, pixel for pixel (false when either is missing).
inline bool samePicture(const platform::ClientImage* a, const platform::ClientImage* b) {
  if (!a || !b) return false;
  for (int y = 0; y < platform::kClientHeight; ++y)
    for (int x = 0; x < platform::kClientWidth; ++x)
      if (a->at(x, y) != b->at(x, y)) return false;
  return true;
}

}  // namespace zorv::testing
