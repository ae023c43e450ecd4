#include "tests/text/scenario_games.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <system_error>
#include <utility>
#include <vector>

#include "common/sjis.h"
#include "engine/graphics/bmp_file.h"
#include "tests/graphics/pictures.h"
#include "tests/media/sound_fixtures.h"

namespace zorv::testing {
namespace {

namespace fs = std::filesystem;

// A soft diagonal gradient: text and its shadow show against every shade.
Surface background() {
  Surface s;
  s.create(640, 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      setPixel(s, x, y, static_cast<uint32_t>((40 + x / 4) << 16 | (60 + y / 3) << 8 | (120 + (x + y) / 10)));
  return s;
}

// Wide stripes, to show the text recomposed over another picture.
Surface otherBackground() {
  Surface s;
  s.create(640, 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) setPixel(s, x, y, ((x / 40 + y / 40) % 2) ? 0x406030 : 0x7090b0);
  return s;
}

// A window picture with a rounded-off frame; its black top-left pixel makes black transparent.
Surface windowPicture() {
  Surface s;
  s.create(592, 150);
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 592; ++x) {
      const bool corner = (x < 6 || x > 585) && (y < 6 || y > 143);
      const bool frame = x < 4 || x > 587 || y < 4 || y > 145;
      setPixel(s, x, y, corner ? 0 : frame ? 0xe0d0a0 : 0x302848 + static_cast<uint32_t>(y / 10));
    }
  return s;
}

// An opaque block with stripes of two colours, to lie under the text.
Surface spritePicture() {
  Surface s;
  s.create(200, 60);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 200; ++x) setPixel(s, x, y, (x / 7 + y / 5) % 2 ? 0xd04030 : 0x30a050);
  return s;
}

// Three cells of 16 x 16 (a leftup key: the black corner is transparent), each a different shape.
Surface cursorPicture(uint32_t colour) {
  Surface s;
  s.create(48, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 48; ++x) {
      const int cell = x / 16, cx = x % 16;
      const bool on = cx >= 2 && cx < 14 && y >= 2 + cell * 3 && y < 14 - cell * 2;
      setPixel(s, x, y, on ? colour : 0);
    }
  return s;
}

// A lookback button of 24 x 24: an arrow up or down, bright while the pointer is over it; its black
// top-left pixel makes black transparent.
Surface arrowPicture(bool up, uint32_t colour) {
  Surface s;
  s.create(24, 24);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) {
      const int row = up ? y : 23 - y;
      const bool on = row >= 4 && row < 20 && std::abs(x - 12) <= (row - 4) / 2;
      setPixel(s, x, y, on ? colour : 0);
    }
  return s;
}

bool writeFile(const fs::path& path, const void* bytes, size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(bytes, 1, size, f) == size;
  return std::fclose(f) == 0 && written;
}

}  // namespace

bool makeTextScenarioGame(const std::string& name, const fs::path& game) {
  std::error_code ec;
  fs::create_directories(game, ec);
  std::FILE* in = std::fopen((fs::path(ZORV_SOURCE_DIR) / "tests/text/scenarios" / name / "scenario.txt").c_str(), "rb");
  if (!in) return false;
  std::string utf8;
  char chunk[4096];
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, in)) > 0;) utf8.append(chunk, n);
  std::fclose(in);
  const std::string text = utf8ToSjis(utf8);
  if (!writeFile(game / "0.txt", text.data(), text.size())) return false;
  for (const auto& [file, picture] : std::initializer_list<std::pair<const char*, Surface>>{
           {"bg.bmp", background()},
           {"bg2.bmp", otherBackground()},
           {"win.bmp", windowPicture()},
           {"sprite.bmp", spritePicture()},
           {"cursor0.bmp", cursorPicture(0xffe040)},
           {"cursor1.bmp", cursorPicture(0x40e0ff)},
           {"uoncur.bmp", arrowPicture(true, 0xffa020)},
           {"uoffcur.bmp", arrowPicture(true, 0x806040)},
           {"doncur.bmp", arrowPicture(false, 0xffa020)},
           {"doffcur.bmp", arrowPicture(false, 0x806040)}}) {
    if (!engine::saveBmp(picture, (game / file).string())) return false;
  }
  // The page sound is a real WAVE file: the mixer plays it.
  const std::vector<uint8_t> tick = waveBytes({}, 441, sine(880, 44100));
  return writeFile(game / "turn.wav", tick.data(), tick.size());
}

}  // namespace zorv::testing
