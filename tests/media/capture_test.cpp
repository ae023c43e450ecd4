// --audio-out on the headless backend, and the choice of SoundFont: the settings a run is given.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "engine/media/midi_synth.h"
#include "platform/headless/headless_platform.h"
#include "platform/options.h"
#include "tests/support/scratch.h"

namespace zorv::testing {
namespace {

// Checks the headless backend's wave capture and which source wins when the capture path and the
// SoundFont are chosen. The capture test sleeps on a virtual clock, which makes the backend pull
// samples from the opened callback, then reads the file back and compares it with what was handed
// out. The settings tests set environment variables through scoped objects, so the expected value
// depends on the block a call stands in.
std::vector<uint8_t> bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
  uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

TEST(AudioCapture, HeadlessWritesOneFramePerVirtualSampleTimeInAWholeWaveFile) {
  TempFolder dir("capture");
  std::string why;
  auto p = platform::createHeadlessPlatform({}, &why);
  ASSERT_TRUE(p) << why;
  ASSERT_TRUE(p->captureAudio(dir / "out.wav", &why)) << why;
  int16_t next = 0;
  ASSERT_TRUE(p->audio().open([&](int16_t* out, int frames) {
    for (int i = 0; i < frames * 2; ++i) out[i] = next++;
  }));
  p->clock().sleep(250);
  // Readable while the run goes on: the header already counts what is there.
  auto file = bytesOf(dir / "out.wav");
  // 250 ms at 44100 Hz is 250 * 441 / 10 = 11025 frames of 4 bytes, so 44100 bytes follow the
  // 44-byte header.
  ASSERT_EQ(file.size(), 44u + 250 * 441 / 10 * 4);
  EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "RIFF");
  EXPECT_EQ(le32(file, 4), file.size() - 8);
  EXPECT_EQ(le32(file, 24), 44100u);
  EXPECT_EQ(le32(file, 40), file.size() - 44);
  // The callback counts up across both channels, so a lost, repeated or swapped sample shows as a
  // mismatch. The 22050 values fit int16_t without wrapping.
  for (size_t i = 0; i < (file.size() - 44) / 2; ++i) {
    int16_t s;
    std::memcpy(&s, file.data() + 44 + i * 2, 2);
    ASSERT_EQ(s, static_cast<int16_t>(i));
  }
  p->audio().close();
  // Time that passes after the close must add nothing to the file.
  p->clock().sleep(100);
  EXPECT_EQ(bytesOf(dir / "out.wav").size(), file.size());

  EXPECT_FALSE(p->captureAudio(dir / "missing/out.wav", &why));
  EXPECT_NE(why.find("cannot create the audio capture"), std::string::npos) << why;
}

TEST(AudioCapture, TheOptionAndItsEnvironmentVariable) {
  std::string why;
  auto parse = [&](std::vector<const char*> args) {
    args.insert(args.begin(), "zorvel");
    return platform::parseOptions(static_cast<int>(args.size()), const_cast<char**>(args.data()), &why);
  };
  {
    ScopedEnv env("ZORV_AUDIO_OUT", "/tmp/from-env.wav");
    EXPECT_EQ(parse({})->audioOut, "/tmp/from-env.wav");
    EXPECT_EQ(parse({"--audio-out", "/tmp/given.wav"})->audioOut, "/tmp/given.wav");
    EXPECT_FALSE(parse({})->headless);  // either backend
  }
  EXPECT_FALSE(parse({"--audio-out"}));
  EXPECT_EQ(why, "--audio-out needs a file name");
}

TEST(SoundFontChoice, EnvironmentThenSettingsFileThenTheSystems) {
  TempFolder config("config");
  ScopedEnv home("XDG_CONFIG_HOME", config.path());
  {
    ScopedEnv none("ZORV_SOUNDFONT", std::nullopt);
    EXPECT_EQ(engine::chooseSoundFont(), "/usr/share/sounds/sf2/default-GM.sf2");
    config.write("zorvel/zorvel.conf", "# banks\nsoundfont=/games/bank.sf2\n");
    EXPECT_EQ(engine::chooseSoundFont(), "/games/bank.sf2");
  }
  // The settings file still names /games/bank.sf2, so this shows the variable winning over it.
  ScopedEnv env("ZORV_SOUNDFONT", "/other.sf2");
  EXPECT_EQ(engine::chooseSoundFont(), "/other.sf2");
}

}  // namespace
}  // namespace zorv::testing
