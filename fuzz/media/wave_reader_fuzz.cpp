// Any bytes as a WAVE file: the reader refuses them or yields whole frames of one or two channels at a
// rate in range, which the mixer then plays (resampled, looped) so that a wrong size shows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "engine/media/mixer.h"
#include "engine/media/sound_sources.h"
#include "engine/media/wave_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zorv::engine;
  auto pcm = decodeWave(std::span<const uint8_t>(data, size), nullptr);
  if (!pcm) return 0;
  if ((pcm->channels != 1 && pcm->channels != 2) || pcm->rate < 1 || pcm->rate > 384000 ||
      pcm->samples.size() % static_cast<size_t>(pcm->channels) != 0 || pcm->samples.size() > kMaxWaveSamples)
    std::abort();
  Mixer mixer(nullptr);
  mixer.play(VoiceKind::Wave, memorySource(std::make_shared<const Pcm>(std::move(*pcm))), size % 2 == 0);
  std::vector<int16_t> out(441 * 2);
  for (int i = 0; i < 4; ++i) mixer.mix(out.data(), 441);
  return 0;
}
