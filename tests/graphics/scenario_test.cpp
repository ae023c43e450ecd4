// The built engine on game folders, headless: screenshots at chosen virtual times against golden
// pictures kept in git. The games' pictures are made here (they are patterns, not data).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "engine/graphics/bmp_file.h"
#include "platform/png_file.h"
#include "tests/graphics/pictures.h"
#include "tests/support/program_run.h"

namespace zorv::engine {
namespace {

namespace fs = std::filesystem;

const fs::path kScenarios = fs::path(ZORV_SOURCE_DIR) / "tests/graphics/scenarios";

// 32 x 32 blocks of many colours: every effect's intermediate picture shows where it stands.
Surface oldPicture() {
  Surface s;
  s.create(640, 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      int bx = x / 32, by = y / 32;
      testing::setPixel(s, x, y, static_cast<uint32_t>(((bx * 37) % 256) << 16 | ((by * 53) % 256) << 8 | (128 + (bx + by) % 2 * 64)));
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
      testing::setPixel(s, x, y, stripe[((x + y) / 24) % 3] - shade);
    }
  return s;
}

// Mask values in a 64 x 48 tile running through many values (the blue byte counts).
Surface maskPicture() {
  Surface m;
  m.create(64, 48);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) testing::setPixel(m, x, y, static_cast<uint32_t>((x * 4 + y) % 256) * 0x010101);
  return m;
}

// Three cells of 40 x 40: red, green, blue, each with a white corner (the leftup key is black).
Surface cellsPicture() {
  Surface s;
  s.create(120, 40);
  const uint32_t colours[3] = {0xFF0000, 0x00FF00, 0x0000FF};
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 120; ++x)
      testing::setPixel(s, x, y, y < 10 && x % 40 < 10 ? (x < 10 && y == 0 ? 0 : 0xFFFFFF) : colours[x / 40]);
  return s;
}

// An alpha picture of 100 x 200: a colour ramp beside a mask that goes from opaque (left) to clear.
Surface standPicture() {
  Surface s;
  s.create(200, 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 100; ++x) {
      testing::setPixel(s, x, y, static_cast<uint32_t>(0x202000 + y));
      testing::setPixel(s, 100 + x, y, static_cast<uint32_t>(x * 255 / 99) * 0x010101);
    }
  return s;
}

class Scenario : public ::testing::Test {
 protected:
  // Copies the scenario's text into a fresh game folder beside its pictures, runs the engine with
  // the scenario's tape, and returns the exit code. The folder stays in the build tree afterwards, so
  // that the screenshots of a failed run can be looked at.
  int run(const std::string& name) {
    name_ = name;
    dir_ = fs::path(ZORV_BINARY_DIR) / "graphics_scenarios" / name;
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "game");
    fs::copy_file(kScenarios / name / "0.txt", dir_ / "game/0.txt");
    for (const auto& [file, picture] : std::initializer_list<std::pair<const char*, Surface>>{
             {"old.bmp", oldPicture()}, {"new.bmp", newPicture()}, {"mask.bmp", maskPicture()}, {"cells.bmp", cellsPicture()},
             {"stand.bmp", standPicture()}})
      EXPECT_TRUE(saveBmp(picture, (dir_ / "game" / file).string()));
    run_ = testing::runEngine(dir_.string(), "--tape " + testing::shellQuoted((kScenarios / name / (name + ".tape")).string()) +
                                                 " --shots " + testing::shellQuoted((dir_ / "shots").string()) +
                                                 " --idle-limit 1000 " + testing::shellQuoted((dir_ / "game").string()));
    return run_.code;
  }
  const std::string& transcript() const { return run_.transcript; }
  // The screenshot against its golden picture: "" when they are equal, else where they first differ.
  std::string compareShot(const std::string& shot) const {
    std::string why;
    auto got = platform::readPng((dir_ / "shots" / (shot + ".png")).string(), &why);
    if (!got) return "no screenshot " + shot + ": " + why;
    auto want = platform::readPng((kScenarios / name_ / "golden" / (shot + ".png")).string(), &why);
    if (!want) return "no golden picture " + shot + ": " + why;
    if (got->width != want->width || got->height != want->height) return shot + ": sizes differ";
    for (int y = 0; y < got->height; ++y)
      for (int x = 0; x < got->width; ++x)
        if (got->at(x, y) != want->at(x, y)) {
          char buf[128];
          std::snprintf(buf, sizeof buf, "%s: (%d,%d) is %06x, golden %06x", shot.c_str(), x, y, got->at(x, y), want->at(x, y));
          return buf;
        }
    return "";
  }

  std::string name_;
  fs::path dir_;
  testing::ProgramRun run_;
};

TEST_F(Scenario, EffectsShowTheirFramesAtTheirTimes) {
  ASSERT_EQ(run("effects"), 0) << transcript();
  for (const char* shot : {"blinds", "softwipe", "crossfade", "maskwipe", "mosaicout", "mosaicin", "softmaskwipe", "final"}) {
    EXPECT_NE(transcript().find(std::string("shot\t") + shot + "\n"), std::string::npos) << shot;
    EXPECT_EQ(compareShot(shot), "");
  }
}

TEST_F(Scenario, LayersSpritesFiltersAndAnimation) {
  ASSERT_EQ(run("layers"), 0) << transcript();
  for (const char* shot : {"layers", "cell1", "cell2", "monocro", "nega"}) EXPECT_EQ(compareShot(shot), "");
}

}  // namespace
}  // namespace zorv::engine
