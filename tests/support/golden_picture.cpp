/*
 * Compares a run's picture with a stored PNG and answers with an empty string or a description of
 * the difference. The overloads for a window picture and for a PNG file both wrap their pixels in
 * a `PictureView` and end in the same comparison. Where that finds no golden picture, another size
 * or other pixels, `keep` saves the run's picture and adds its path to the answer.
 */
#include "tests/support/golden_picture.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/png_file.h"
#include "platform/window.h"

namespace zorv::testing {

namespace fs = std::filesystem;

namespace {

std::string size(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// Writes this run's picture where the answer says it is, and says so.
std::string keep(PictureView got, const std::string& golden) {
  const fs::path out = fs::path(ZORV_BINARY_DIR) / "golden-actual" / golden;
  std::error_code ec;
  // The error is not looked at here: without the folder `writePng` fails, and its reason goes into
  // the answer.
  fs::create_directories(out.parent_path(), ec);
  std::string why;
  if (!platform::writePng(out.string(), got.pixels, got.width, got.height, &why))
    return "; this run's picture could not be written to " + out.string() + " (" + why + ")";
  return "; this run's picture is " + out.string();
}

}  // namespace

std::string compareGolden(PictureView got, const std::string& golden) {
  std::string why;
  auto want = platform::readPng((fs::path(ZORV_SOURCE_DIR) / golden).string(), &why);
  if (!want) return golden + ": no golden picture (" + why + ")" + keep(got, golden);
  // Must come before the pixel loop, which uses the golden picture's indices on `got.pixels`.
  if (want->width != got.width || want->height != got.height)
    return golden + ": this run's picture is " + size(got.width, got.height) + ", the golden one " +
           size(want->width, want->height) + keep(got, golden);
  size_t differ = 0, first = 0;
  // Runs from the last pixel to the first, so `first` ends up as the lowest differing index.
  for (size_t i = want->pixels.size(); i-- > 0;)
    if (want->pixels[i] != got.pixels[i]) ++differ, first = i;
  if (differ == 0) return "";
  // Rows follow one another without gaps: at width 640, index 3207 is x = 7, y = 5.
  const int x = static_cast<int>(first % static_cast<size_t>(got.width));
  const int y = static_cast<int>(first / static_cast<size_t>(got.width));
  char where[160];
  std::snprintf(where, sizeof where, ": %zu of %zu pixels differ, the first at (%d,%d): %06x, golden %06x", differ,
                want->pixels.size(), x, y, got.pixels[first], want->pixels[first]);
  return golden + where + keep(got, golden);
}

std::string compareGolden(const platform::ClientImage* got, const std::string& golden) {
  if (!got) return golden + ": no picture was taken";
  return compareGolden(PictureView{got->data(), platform::kClientWidth, platform::kClientHeight}, golden);
}

std::string compareGoldenFile(const std::string& shotPng, const std::string& golden) {
  std::string why;
  auto got = platform::readPng(shotPng, &why);
  if (!got) return golden + ": no picture to compare with it (" + why + ")";
  // The view borrows the pixels of `got`, which lives until the comparison returns.
  return compareGolden(PictureView{got->pixels.data(), got->width, got->height}, golden);
}

bool samePicture(const platform::ClientImage* a, const platform::ClientImage* b) {
  if (!a || !b) return false;
  return std::equal(a->data(), a->data() + static_cast<size_t>(platform::kClientWidth) * platform::kClientHeight,
                    b->data());
}

}  // namespace zorv::testing
