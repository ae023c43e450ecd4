/*
 * Checks parseImageTag on its own, with no engine or picture files. Tables of tags cover modes,
 * animation options and file names on one side and refused tags with their reason on the other;
 * colour keys are checked field by field.
 */
#include <gtest/gtest.h>

#include "engine/graphics/image_tag.h"

namespace zorv::engine {
namespace {

// One accepted tag and the fields expected from it. An empty mode means that the tag chose none. A
// cellTime of -1 goes with a list of times, one per cell; with a single time the list stays empty.
struct TagCase {
  const char* tag;
  std::optional<TransMode> mode;
  int cells, cellTime, loopMode;
  std::vector<int32_t> times;
  bool options;
  const char* file;
};

// A mode letter alone leaves options false, while a "/" part or unknown text sets it. Cell counts
// of 0 and -3 both become 1, yet the time 10 and the loop mode 7 beside them are kept as written.
TEST(ImageTag, ModesAnimationsAndFileNames) {
  const TagCase cases[] = {
      {"bg.bmp", std::nullopt, 1, 0, 0, {}, false, "bg.bmp"},
      {":c;bg.bmp", TransMode::Copy, 1, 0, 0, {}, false, "bg.bmp"},
      {": \t a;x.bmp", TransMode::Alpha, 1, 0, 0, {}, false, "x.bmp"},
      {":l/3,160,2;cursor0.bmp", TransMode::LeftUp, 3, 160, 2, {}, true, "cursor0.bmp"},
      {":a/2,100,0;x.bmp", TransMode::Alpha, 2, 100, 0, {}, true, "x.bmp"},
      {":l/4,<100,200,100,400>,1;x.bmp", TransMode::LeftUp, 4, -1, 1, {100, 200, 100, 400}, true, "x.bmp"},
      {":l/2,<5 7>,0;x.bmp", TransMode::LeftUp, 2, -1, 0, {5, 7}, true, "x.bmp"},  // any separator
      {":/2,50,1;x.bmp", std::nullopt, 2, 50, 1, {}, true, "x.bmp"},              // no letter: default mode
      {":x;y.bmp", std::nullopt, 1, 0, 0, {}, true, "y.bmp"},                     // other text means nothing
      {":l/0,10,0;x.bmp", TransMode::LeftUp, 1, 10, 0, {}, true, "x.bmp"},        // cell count below 1
      {":l/-3,10,7;x.bmp", TransMode::LeftUp, 1, 10, 7, {}, true, "x.bmp"},
      {":c;a;b.bmp", TransMode::Copy, 1, 0, 0, {}, false, "a;b.bmp"},             // the first ";" ends the options
      {":c/2,1,0/9;x", TransMode::Copy, 2, 1, 0, {}, true, "x"},                  // a second "/" is ignored
      {":c;", TransMode::Copy, 1, 0, 0, {}, false, ""},
      {"", std::nullopt, 1, 0, 0, {}, false, ""},
  };
  for (const TagCase& c : cases) {
    TagError err{};
    auto t = parseImageTag(c.tag, &err);
    // Stops the test here, since the checks below dereference the result.
    ASSERT_TRUE(t) << c.tag;
    EXPECT_EQ(t->mode, c.mode) << c.tag;
    EXPECT_EQ(t->cells, c.cells) << c.tag;
    EXPECT_EQ(t->cellTime, c.cellTime) << c.tag;
    EXPECT_EQ(t->loopMode, c.loopMode) << c.tag;
    EXPECT_EQ(t->cellTimes, c.times) << c.tag;
    EXPECT_EQ(t->options, c.options) << c.tag;
    EXPECT_EQ(t->fileName, c.file) << c.tag;
  }
}

// Hex digits count in either case: "Ff00a1" gives 255, 0 and 161. With "!" the digits before the
// "/" are a decimal index, here 12. The null error pointer is accepted for tags that parse.
TEST(ImageTag, ColourKeysByColourAndByIndex) {
  auto t = parseImageTag(":#Ff00a1;x.bmp", nullptr);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->mode, TransMode::ColourKey);
  EXPECT_EQ(t->keyR, 0xFF);
  EXPECT_EQ(t->keyG, 0x00);
  EXPECT_EQ(t->keyB, 0xA1);
  EXPECT_FALSE(t->options);
  t = parseImageTag(":!12/2,30,0;x.bmp", nullptr);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->mode, TransMode::ColourKey);
  EXPECT_EQ(t->keyIndex, 12);
  EXPECT_EQ(t->cells, 2);
}

// The cell count fixes how many times a list must hold: with 2 cells, "<1,2,3>" fails because a
// "," follows the second time. Commas after the ";" belong to the file name and cannot complete
// the options.
TEST(ImageTag, MalformedOptionsAreRefusedWithTheirReason) {
  const std::pair<const char*, TagError> cases[] = {
      {":#12345g;x.bmp", TagError::BadColour},
      {":#1234;x.bmp", TagError::BadColour},  // the options end inside the colour
      {":l/3;x,y.bmp", TagError::BadAnimation},  // no "," after the cells before the ";"
      {":l/3,100;x,1.bmp", TagError::BadAnimation},
      {":l/3,<1,2,3;x.bmp", TagError::BadAnimation},
      {":l/3,<1,2;x.bmp", TagError::BadAnimation},
      {":l/2,<1,2,3>,0;x.bmp", TagError::BadAnimation},  // the last time not followed by ">"
      {":l/3,<1,2,3>;x.bmp", TagError::BadAnimation},
      {":l/3,160,2", TagError::NoSemicolon},
      {":c", TagError::NoSemicolon},
  };
  for (const auto& [tag, want] : cases) {
    TagError err{};
    EXPECT_FALSE(parseImageTag(tag, &err)) << tag;
    EXPECT_EQ(err, want) << tag;
  }
}

}  // namespace
}  // namespace zorv::engine
