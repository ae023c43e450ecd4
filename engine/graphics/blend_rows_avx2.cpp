// AVX2 versions of the row kernels. Each gives exactly the bytes of the table loops: products are formed
// in 16-bit lanes and divided by 255 with the identity of mul_table.h (one high multiply by 257). Only
// this file is built for AVX2; its functions run only after the CPU check in avx2Kernels().
#include <immintrin.h>

#include <array>

#include "engine/graphics/blend_rows.h"
#include "engine/graphics/mul_table.h"

namespace zorv::engine {

namespace {

// floor(a * b / 255) in each 16-bit lane (a, b <= 255).
[[gnu::target("avx2")]] inline __m256i mulDiv255(__m256i a, __m256i b) {
  __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(a, b), _mm256_set1_epi16(1));
  return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
}

// Per byte: M[s][ws] + M[d][wd], the weights given in 16-bit lanes in unpack order (lo, hi).
[[gnu::target("avx2")]] inline __m256i blendBytes(__m256i s, __m256i d, __m256i wsLo, __m256i wsHi, __m256i wdLo,
                                                  __m256i wdHi) {
  const __m256i zero = _mm256_setzero_si256();
  __m256i lo = _mm256_add_epi16(mulDiv255(_mm256_unpacklo_epi8(s, zero), wsLo),
                                mulDiv255(_mm256_unpacklo_epi8(d, zero), wdLo));
  __m256i hi = _mm256_add_epi16(mulDiv255(_mm256_unpackhi_epi8(s, zero), wsHi),
                                mulDiv255(_mm256_unpackhi_epi8(d, zero), wdHi));
  return _mm256_packus_epi16(lo, hi);
}

[[gnu::target("avx2")]] inline __m256i load(const uint8_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
[[gnu::target("avx2")]] inline void store(uint8_t* p, __m256i v) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

[[gnu::target("avx2")]] void blendLevel(const uint8_t* s, uint8_t* d, size_t bytes, int level) {
  const __m256i ws = _mm256_set1_epi16(static_cast<short>(level));
  const __m256i wd = _mm256_set1_epi16(static_cast<short>(255 - level));
  size_t i = 0;
  for (; i + 32 <= bytes; i += 32) store(d + i, blendBytes(load(s + i), load(d + i), ws, ws, wd, wd));
  scalarKernels().blendLevel(s + i, d + i, bytes - i, level);
}

// Colour-keyed rows. A byte is kept from the destination when the whole pixel it belongs to equals
// the key. Without shuffles: compare five overlapping loads (offsets -2..+2) with the key laid out
// for their phase, AND each byte with its two neighbours, and take for every byte the AND that is
// centred on its own pixel (by the byte's position within its pixel).
struct KeyLayout {
  alignas(32) std::array<std::array<uint8_t, 32>, 3> pattern;        // key bytes for a load of phase p
  alignas(32) std::array<std::array<std::array<uint8_t, 32>, 3>, 3> cls;  // [phase][k]: bytes at pixel position k
};

KeyLayout keyLayout(Bgr key) {
  const uint8_t k[3] = {key.b, key.g, key.r};
  KeyLayout l{};
  for (int p = 0; p < 3; ++p)
    for (int b = 0; b < 32; ++b) {
      l.pattern[p][b] = k[(p + b) % 3];
      for (int c = 0; c < 3; ++c) l.cls[p][c][b] = (p + b) % 3 == c ? 0xFF : 0;
    }
  return l;
}

[[gnu::target("avx2")]] inline __m256i pat(const uint8_t* patterns, int phase) {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(patterns + 32 * phase));
}
[[gnu::target("avx2")]] inline __m256i cls(const uint8_t* classes, int phase, int position) {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(classes + 32 * (3 * phase + position)));
}

template <bool kBlend>
[[gnu::target("avx2")]] void keyed(const uint8_t* s, uint8_t* d, int pixels, Bgr key, int level) {
  const RowKernels& scalar = scalarKernels();
  if (pixels < 16) {
    kBlend ? scalar.keyBlend(s, d, pixels, key, level) : scalar.keyCopy(s, d, pixels, key);
    return;
  }
  // Pixel 0 by the table loop, so that every load at offset -2 stays inside the row.
  kBlend ? scalar.keyBlend(s, d, 1, key, level) : scalar.keyCopy(s, d, 1, key);
  const KeyLayout l = keyLayout(key);
  // (Plain functions: lambdas would not inherit the AVX2 target.)
  const uint8_t* patterns = l.pattern[0].data();
  const uint8_t* classes = l.cls[0][0].data();
  const __m256i ws = _mm256_set1_epi16(static_cast<short>(level));
  const __m256i wd = _mm256_set1_epi16(static_cast<short>(255 - level));
  const size_t n = static_cast<size_t>(pixels) * 3;
  size_t o = 3;
  int ph = 0;  // o % 3
  for (; o + 34 <= n; o += 32, ph = (ph + 2) % 3) {
    int p1 = (ph + 1) % 3, p2 = (ph + 2) % 3;
    __m256i em2 = _mm256_cmpeq_epi8(load(s + o - 2), pat(patterns, p1));
    __m256i em1 = _mm256_cmpeq_epi8(load(s + o - 1), pat(patterns, p2));
    __m256i e0 = _mm256_cmpeq_epi8(load(s + o), pat(patterns, ph));
    __m256i e1 = _mm256_cmpeq_epi8(load(s + o + 1), pat(patterns, p1));
    __m256i e2 = _mm256_cmpeq_epi8(load(s + o + 2), pat(patterns, p2));
    __m256i mid = _mm256_and_si256(em1, e0);
    __m256i f0 = _mm256_and_si256(_mm256_and_si256(e0, e1), e2);
    __m256i f1 = _mm256_and_si256(mid, e1);
    __m256i f2 = _mm256_and_si256(mid, em2);
    __m256i keep = _mm256_or_si256(_mm256_or_si256(_mm256_and_si256(f0, cls(classes, ph, 0)), _mm256_and_si256(f1, cls(classes, ph, 1))),
                                   _mm256_and_si256(f2, cls(classes, ph, 2)));
    __m256i sv = load(s + o), dv = load(d + o);
    __m256i drawn = kBlend ? blendBytes(sv, dv, ws, ws, wd, wd) : sv;
    store(d + o, _mm256_blendv_epi8(drawn, dv, keep));
  }
  // The rest byte by byte, each judged by its whole pixel.
  const uint8_t* ms = mulTable[static_cast<unsigned>(kBlend ? level : 255)].data();
  const uint8_t* md = mulTable[static_cast<unsigned>(kBlend ? 255 - level : 0)].data();
  for (; o < n; ++o) {
    const uint8_t* px = s + o - o % 3;
    if (px[0] == key.b && px[1] == key.g && px[2] == key.r) continue;
    d[o] = static_cast<uint8_t>(ms[s[o]] + md[d[o]]);
  }
}

[[gnu::target("avx2")]] void keyCopy(const uint8_t* s, uint8_t* d, int pixels, Bgr key) {
  keyed<false>(s, d, pixels, key, 255);
}
[[gnu::target("avx2")]] void keyBlend(const uint8_t* s, uint8_t* d, int pixels, Bgr key, int level) {
  keyed<true>(s, d, pixels, key, level);
}

// The mask byte (blue of the mask pixel) for each byte of 32 pixels, as three vectors of 32 bytes.
// Every 16-byte half starts at a pixel phase p = (16 q) % 3; it loads from its first pixel's start and
// spreads each blue byte over its pixel with one in-lane shuffle: byte i takes index 3 * ((p + i) / 3).
struct MaskSpread {
  alignas(32) std::array<std::array<uint8_t, 32>, 3> shuffle;
};

constexpr MaskSpread makeMaskSpread() {
  MaskSpread m{};
  for (int q = 0; q < 6; ++q) {
    int p = (16 * q) % 3;
    for (int i = 0; i < 16; ++i) m.shuffle[q / 2][(q % 2) * 16 + i] = static_cast<uint8_t>(3 * ((p + i) / 3));
  }
  return m;
}
constexpr MaskSpread kMaskSpread = makeMaskSpread();
constexpr int kMaskHalfStart[6] = {0, 15, 30, 48, 63, 78};  // 16 q - (16 q) % 3

[[gnu::target("avx2")]] inline __m256i maskBytes(const uint8_t* mask, int chunk) {
  __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + kMaskHalfStart[chunk * 2]));
  __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + kMaskHalfStart[chunk * 2 + 1]));
  __m256i both = _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1);
  return _mm256_shuffle_epi8(both, _mm256_load_si256(reinterpret_cast<const __m256i*>(kMaskSpread.shuffle[chunk].data())));
}

template <bool kLevel>
[[gnu::target("avx2")]] void alphaRows(const uint8_t* s, const uint8_t* mask, uint8_t* d, int pixels, int level) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i full = _mm256_set1_epi16(255);
  const __m256i lv = _mm256_set1_epi16(static_cast<short>(level));
  int i = 0;
  for (; i + 32 <= pixels; i += 32) {
    const size_t base = static_cast<size_t>(i) * 3;
    for (int c = 0; c < 3; ++c) {
      __m256i m = maskBytes(mask + base, c);
      __m256i mLo = _mm256_unpacklo_epi8(m, zero), mHi = _mm256_unpackhi_epi8(m, zero);
      // Source weight a, destination weight 255 - a.
      __m256i aLo = _mm256_sub_epi16(full, mLo), aHi = _mm256_sub_epi16(full, mHi);
      if (kLevel) {
        aLo = mulDiv255(aLo, lv);
        aHi = mulDiv255(aHi, lv);
      }
      __m256i wdLo = kLevel ? _mm256_sub_epi16(full, aLo) : mLo;
      __m256i wdHi = kLevel ? _mm256_sub_epi16(full, aHi) : mHi;
      uint8_t* dp = d + base + c * 32;
      store(dp, blendBytes(load(s + base + c * 32), load(dp), aLo, aHi, wdLo, wdHi));
    }
  }
  const size_t done = static_cast<size_t>(i) * 3;
  if (kLevel) {
    scalarKernels().alphaLevel(s + done, mask + done, d + done, pixels - i, level);
  } else {
    scalarKernels().alpha(s + done, mask + done, d + done, pixels - i);
  }
}

[[gnu::target("avx2")]] void alpha(const uint8_t* s, const uint8_t* mask, uint8_t* d, int pixels) {
  alphaRows<false>(s, mask, d, pixels, 255);
}
[[gnu::target("avx2")]] void alphaLevel(const uint8_t* s, const uint8_t* mask, uint8_t* d, int pixels, int level) {
  alphaRows<true>(s, mask, d, pixels, level);
}

// Only the bytes of one parity are computed: they sit in the high (odd) or low (even) byte of each
// 16-bit lane, so no unpacking is needed.
[[gnu::target("avx2")]] void fadeHalf(const uint8_t* old, const uint8_t* now, uint8_t* d, size_t bytes, int first,
                                      int level) {
  const __m256i wo = _mm256_set1_epi16(static_cast<short>(255 - level));
  const __m256i wn = _mm256_set1_epi16(static_cast<short>(level));
  const __m256i low = _mm256_set1_epi16(0x00FF);
  size_t i = 0;
  for (; i + 32 <= bytes; i += 32) {
    __m256i o = load(old + i), n = load(now + i), dv = load(d + i);
    if (first == 1) {
      __m256i r = _mm256_add_epi16(mulDiv255(_mm256_srli_epi16(o, 8), wo), mulDiv255(_mm256_srli_epi16(n, 8), wn));
      store(d + i, _mm256_or_si256(_mm256_and_si256(dv, low), _mm256_slli_epi16(r, 8)));
    } else {
      __m256i r = _mm256_add_epi16(mulDiv255(_mm256_and_si256(o, low), wo), mulDiv255(_mm256_and_si256(n, low), wn));
      store(d + i, _mm256_or_si256(_mm256_andnot_si256(low, dv), r));
    }
  }
  scalarKernels().fadeHalf(old + i, now + i, d + i, bytes - i, first, level);
}

constexpr RowKernels kAvx2{blendLevel, keyCopy, keyBlend, alpha, alphaLevel, fadeHalf};

}  // namespace

const RowKernels* avx2Kernels() {
  static const bool supported = __builtin_cpu_supports("avx2");
  return supported ? &kAvx2 : nullptr;
}

}  // namespace zorv::engine
