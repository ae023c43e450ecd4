// The AVX2 glyph cell: sixteen pixels (48 bytes of each 24-bit picture) a step, as three blocks of 16
// bytes widened to 16-bit lanes. Each pixel's coverage is spread over its three bytes with a byte
// shuffle; the shadow's factor is the coverage of the pixel to the left, loaded one byte earlier. A
// row's last step overlaps the one before it rather than going through buffers, whose byte-wise
// copies would stall the wide loads after them; the cell goes a column of steps at a time for the
// same reason. Products are divided by 255 as mul255 does, so the
// bytes equal the plain loop's. Only this file is built for AVX2; its function runs only after the
// CPU check below.
#include <immintrin.h>

#include <array>
#include <cstring>

#include "engine/graphics/mul_table.h"
#include "engine/text/glyph_blend.h"

namespace zorv::engine {

namespace {

constexpr int kStep = 16;

// Byte j of block b belongs to pixel (16 b + j) / 3 and channel (16 b + j) % 3.
constexpr std::array<std::array<uint8_t, 16>, 3> makeSpread() {
  std::array<std::array<uint8_t, 16>, 3> t{};
  for (int b = 0; b < 3; ++b)
    for (int j = 0; j < 16; ++j) t[b][j] = static_cast<uint8_t>((16 * b + j) / 3);
  return t;
}
constexpr auto kSpread = makeSpread();
// The same spread straight into 16-bit lanes (high bytes zero), for a shuffle of the coverage held in
// both halves of a wide register: one shuffle in place of a shuffle and a widening.
constexpr std::array<std::array<uint8_t, 32>, 3> makeWideSpread() {
  std::array<std::array<uint8_t, 32>, 3> t{};
  for (int b = 0; b < 3; ++b)
    for (int j = 0; j < 16; ++j) {
      t[b][2 * j] = static_cast<uint8_t>((16 * b + j) / 3);
      t[b][2 * j + 1] = 0x80;
    }
  return t;
}
constexpr auto kWideSpread = makeWideSpread();
constexpr std::array<std::array<uint8_t, 16>, 3> makeChannels() {
  std::array<std::array<uint8_t, 16>, 3> t{};
  for (int b = 0; b < 3; ++b)
    for (int j = 0; j < 16; ++j) t[b][j] = static_cast<uint8_t>((16 * b + j) % 3);
  return t;
}
constexpr auto kChannels = makeChannels();
constexpr std::array<uint8_t, 16> kLaneNumbers = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

[[gnu::target("avx2")]] inline __m256i mulDiv255(__m256i a, __m256i b) {
  __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(a, b), _mm256_set1_epi16(1));
  return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
}

[[gnu::target("avx2")]] inline __m128i narrow(__m256i v) {
  return _mm_packus_epi16(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
}

struct RowConstants {
  __m128i spread[3];
  __m256i wideSpread[3];
  __m256i colour[3];  // the colour bytes of each block, in 16-bit lanes
  __m256i full;       // 255 in every lane
};

// One step of 16 pixels. For white text (the usual colour) the layer is the coverage itself, as
// mul255(255, a) = a: a product less in each block. `a` is their coverage, `before` the coverage of the pixel left of each. The
// pixels below lane `first` were drawn by the step before (the row's last step overlaps it): they
// take no cover and no shadow, so their front bytes stay, and their map and layer bytes are written
// again with the same values.
template <bool White>
[[gnu::target("avx2")]] inline void step(const RowConstants& k, __m128i a, __m128i before, int first, uint8_t* map,
                                         uint8_t* layer, uint8_t* front, bool shadow) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(map), a);
  // A step that nothing covers (the rows above and below a glyph) leaves the front picture as it
  // is, shadow and all, and the layer black.
  if (_mm_testz_si128(_mm_or_si128(a, shadow ? before : _mm_setzero_si128()), _mm_set1_epi8(-1))) {
    const __m128i zero = _mm_setzero_si128();
    for (int b = 0; b < 3; ++b) _mm_storeu_si128(reinterpret_cast<__m128i*>(layer + 16 * b), zero);
    return;
  }
  __m128i own = a;
  if (first > 0) {
    const __m128i lane = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kLaneNumbers.data()));
    const __m128i mine = _mm_cmpgt_epi8(lane, _mm_set1_epi8(static_cast<char>(first - 1)));
    own = _mm_and_si128(a, mine);
    before = _mm_and_si128(before, mine);
  }
  const __m256i beforeBoth = _mm256_broadcastsi128_si256(before);
  for (int b = 0; b < 3; ++b) {
    const __m128i coverBytes = _mm_shuffle_epi8(a, k.spread[b]);
    const __m256i cover = _mm256_cvtepu8_epi16(coverBytes);
    const __m256i lay = White ? cover : mulDiv255(k.colour[b], cover);
    __m256i ownCover = cover, ownLay = lay;
    if (first > 0) {
      ownCover = _mm256_cvtepu8_epi16(_mm_shuffle_epi8(own, k.spread[b]));
      ownLay = White ? ownCover : mulDiv255(k.colour[b], ownCover);
    }
    __m256i p = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(front + 16 * b)));
    if (shadow) {
      const __m256i left = _mm256_shuffle_epi8(beforeBoth, k.wideSpread[b]);
      p = mulDiv255(p, _mm256_sub_epi16(k.full, left));
    }
    p = _mm256_add_epi16(mulDiv255(p, _mm256_sub_epi16(k.full, ownCover)), ownLay);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(layer + 16 * b), White ? coverBytes : narrow(lay));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(front + 16 * b), narrow(p));
  }
}

[[gnu::target("avx2")]] inline __m128i loadBytes(const uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

template <bool White>
[[gnu::target("avx2")]] void blendCellIn(const uint8_t* alpha, int width, int height, const GlyphCellTarget& to,
                                         uint8_t blue, uint8_t green, uint8_t red, bool shadow) {
  RowConstants k;
  const __m128i colour = _mm_setr_epi8(static_cast<char>(blue), static_cast<char>(green), static_cast<char>(red), 0, 0,
                                       0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  for (int b = 0; b < 3; ++b) {
    const auto row = static_cast<size_t>(b);
    k.spread[b] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kSpread[row].data()));
    k.wideSpread[b] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kWideSpread[row].data()));
    const __m128i channels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kChannels[row].data()));
    k.colour[b] = _mm256_cvtepu8_epi16(_mm_shuffle_epi8(colour, channels));
  }
  k.full = _mm256_set1_epi16(255);
  auto mapRow = [&](int j) { return to.map + j * to.mapStride; };
  auto layerRow = [&](int j) { return to.layer + j * to.layerStride; };
  auto frontRow = [&](int j) { return to.front + j * to.frontStride; };
  auto alphaRow = [&](int j) { return alpha + static_cast<ptrdiff_t>(j) * width; };

  if (width < kStep) {
    // A cell narrower than one step goes through buffers of a whole step: uncovered padding changes
    // nothing, and only the row's own bytes are copied back.
    for (int j = 0; j < height; ++j) {
      alignas(16) uint8_t a[kStep] = {}, m[kStep], l[3 * kStep], f[3 * kStep] = {};
      std::memcpy(a, alphaRow(j), static_cast<size_t>(width));
      std::memcpy(f, frontRow(j), static_cast<size_t>(3 * width));
      const __m128i cover = _mm_load_si128(reinterpret_cast<const __m128i*>(a));
      step<White>(k, cover, _mm_slli_si128(cover, 1), 0, m, l, f, shadow);
      std::memcpy(mapRow(j), m, static_cast<size_t>(width));
      std::memcpy(layerRow(j), l, static_cast<size_t>(3 * width));
      std::memcpy(frontRow(j), f, static_cast<size_t>(3 * width));
    }
  } else {
    // Column of steps by column of steps, each down the whole cell: a row's steps keep their order
    // (the shadow goes from the left), and the last one, which overlaps the step before it, loads
    // bytes stored a whole column earlier rather than just now.
    for (int j = 0; j < height; ++j) {
      const __m128i cover = loadBytes(alphaRow(j));
      step<White>(k, cover, _mm_slli_si128(cover, 1), 0, mapRow(j), layerRow(j), frontRow(j), shadow);
    }
    int x = kStep;
    for (; x + kStep <= width; x += kStep)
      for (int j = 0; j < height; ++j)
        step<White>(k, loadBytes(alphaRow(j) + x), loadBytes(alphaRow(j) + x - 1), 0, mapRow(j) + x, layerRow(j) + 3 * x,
             frontRow(j) + 3 * x, shadow);
    if (x < width) {
      const int at = width - kStep;
      for (int j = 0; j < height; ++j)
        step<White>(k, loadBytes(alphaRow(j) + at), loadBytes(alphaRow(j) + at - 1), x - at, mapRow(j) + at,
             layerRow(j) + 3 * at, frontRow(j) + 3 * at, shadow);
    }
  }
  if (shadow)
    for (int j = 0; j < height; ++j) {
      const uint32_t keep = 255u - alphaRow(j)[width - 1];
      if (keep == 255) continue;  // mostly: a glyph seldom reaches its cell's last column
      uint8_t* p = frontRow(j) + 3 * width;
      for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(mul255(p[c], keep));
    }
}

[[gnu::target("avx2")]] void blendCell(const uint8_t* alpha, int width, int height, const GlyphCellTarget& to,
                                       uint8_t blue, uint8_t green, uint8_t red, bool shadow) {
  if (width <= 0) return;
  if (blue == 255 && green == 255 && red == 255) blendCellIn<true>(alpha, width, height, to, blue, green, red, shadow);
  else blendCellIn<false>(alpha, width, height, to, blue, green, red, shadow);
}

constexpr GlyphCellKernel kAvx2{blendCell};

}  // namespace

const GlyphCellKernel* avx2GlyphCellKernel() {
  static const bool supported = __builtin_cpu_supports("avx2");
  return supported ? &kAvx2 : nullptr;
}

}  // namespace zorv::engine
