// The frame buffer presented in this build: zoom 2 and zoom 1 centred (player320), two bands 1:1
// (player640), the top byte of a pixel ignored.
#include "tests/player/host_harness.h"

namespace zorv::player {
namespace {

// A picture whose every pixel says where it is; some pixels carry a top byte, as additive blending
// leaves behind.
void fillPattern(FrameBuffer& fb) {
  for (int y = 0; y < kFrameHeight; ++y)
    for (int x = 0; x < kFrameWidth; ++x) {
      uint32_t r = static_cast<uint32_t>(x * 255 / (kFrameWidth - 1));
      uint32_t g = static_cast<uint32_t>(y * 255 / (kFrameHeight - 1));
      uint32_t b = ((x / 8 + y / 8) % 2) ? 0xC0 : 0x40;
      fb.row(y)[x] = (r << 16) | (g << 8) | b | ((x + y) % 7 == 0 ? 0x01000000u : 0);
    }
}

TEST(Presentation, FrameBufferInTheWindow) {
  platform::HeadlessSetup setup;
  std::string why;
  auto p = platform::createHeadlessPlatform(setup, &why);
  ASSERT_TRUE(p) << why;
  auto fb = std::make_unique<FrameBuffer>();
  EXPECT_EQ(fb->pixels()[0], 0x808080u);  // the start-up picture
  EXPECT_EQ(fb->zoom(), 2);
  fillPattern(*fb);
  fb->present(p->window(), 0);
  if constexpr (kFrameWidth == 320) {
    testing::expectGolden(p->window().client().data(), "present320-zoom2");
    fb->clear(0x2040FF);
    fb->present(p->window(), 'w');  // zoom 2 again: covers the whole client
    fillPattern(*fb);
    fb->present(p->window(), 'e');  // the blue zoom 2 left is cleared away around the frame
    EXPECT_EQ(fb->zoom(), 1);
    testing::expectGolden(p->window().client().data(), "present320-zoom1");
  } else {
    testing::expectGolden(p->window().client().data(), "present640");
  }
}

}  // namespace
}  // namespace zorv::player
