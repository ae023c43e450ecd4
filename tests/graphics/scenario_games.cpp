#include "tests/graphics/scenario_games.h"

#include <initializer_list>
#include <system_error>
#include <utility>

#include "engine/graphics/bmp_file.h"
#include "tests/graphics/pictures.h"

namespace zorv::testing {
namespace {

namespace fs = std::filesystem;

// 32 x 32 blocks of many colours: every effect's intermediate picture shows where it stands.
Surface oldPicture() {
  Surface s;
  s.create(640, 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      int bx = x / 32, by = y / 32;
      setPixel(s, x, y, static_cast<uint32_t>(((bx * 37) % 256) << 16 | ((by * 53) % 256) << 8 | (128 + (bx + by) % 2 * 64)));
    }
  return s;
}

// Diagonal stripes of three colours, darker towards the bottom.
Surface newPicture() {
  Surface s;
  s.create(640, 480);
  const uint32_t stripe[3] = {0xF0C070, 0x70A0F0, 0xE07080};
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      uint32_t shade = static_cast<uint32_t>(y / 60) * 0x0C0C0C;  // at most 0x545454: no channel goes below 0
      setPixel(s, x, y, stripe[((x + y) / 24) % 3] - shade);
    }
  return s;
}

// Mask values in a 64 x 48 tile running through many values (the blue byte counts).
Surface maskPicture() {
  Surface m;
  m.create(64, 48);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) setPixel(m, x, y, static_cast<uint32_t>((x * 4 + y) % 256) * 0x010101);
  return m;
}

// Three cells of 40 x 40: red, green, blue, each with a white corner (the leftup key is black).
Surface cellsPicture() {
  Surface s;
  s.create(120, 40);
  const uint32_t colours[3] = {0xFF0000, 0x00FF00, 0x0000FF};
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 120; ++x)
      setPixel(s, x, y, y < 10 && x % 40 < 10 ? (x < 10 && y == 0 ? 0 : 0xFFFFFF) : colours[x / 40]);
  return s;
}

// An alpha picture of 100 x 200: a colour ramp beside a mask that goes from opaque (left) to clear.
Surface standPicture() {
  Surface s;
  s.create(200, 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 100; ++x) {
      setPixel(s, x, y, static_cast<uint32_t>(0x202000 + y));
      setPixel(s, 100 + x, y, static_cast<uint32_t>(x * 255 / 99) * 0x010101);
    }
  return s;
}

}  // namespace

bool makeGraphicsScenarioGame(const std::string& name, const fs::path& game) {
  std::error_code ec;
  fs::create_directories(game, ec);
  const fs::path scenario = fs::path(ZORV_SOURCE_DIR) / "tests/graphics/scenarios" / name / "0.txt";
  if (!fs::copy_file(scenario, game / "0.txt", fs::copy_options::overwrite_existing, ec)) return false;
  for (const auto& [file, picture] : std::initializer_list<std::pair<const char*, Surface>>{
           {"old.bmp", oldPicture()}, {"new.bmp", newPicture()}, {"mask.bmp", maskPicture()}, {"cells.bmp", cellsPicture()},
           {"stand.bmp", standPicture()}}) {
    if (!engine::saveBmp(picture, (game / file).string())) return false;
  }
  return true;
}

}  // namespace zorv::testing
