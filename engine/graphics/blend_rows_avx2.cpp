// AVX2 versions of the row kernels. Each gives exactly the bytes of the table loops: products are formed
// in 16-bit lanes and divided by 255 with the identity of mul_table.h (one high multiply by 257). Only
// this file is built for AVX2; its functions run only after the CPU check in avx2Kernels().
#include <immintrin.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/graphics/blend_rows.h"
#include "engine/graphics/mul_table.h"

namespace zorv::engine {

namespace {

// floor(a * b / 255) in each 16-bit lane (a, b <= 255).
[[gnu::target("avx2")]] inline __m256i mulDiv255(__m256i a, __m256i b) {
  __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(a, b), _mm256_set1_epi16(1));
  return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
}

// floor(x * level / 255) in each 16-bit lane for a level of 0..254, given levelFactor(level).
[[gnu::target("avx2")]] inline __m256i mulLevel(__m256i x, __m256i factor) { return _mm256_mulhi_epu16(x, factor); }

// Per byte: M[s][level] + M[d][255 - level] for a fixed level of 1..254, given both factors.
[[gnu::target("avx2")]] inline __m256i blendFixed(__m256i s, __m256i d, __m256i fs, __m256i fd) {
  const __m256i zero = _mm256_setzero_si256();
  __m256i lo = _mm256_add_epi16(mulLevel(_mm256_unpacklo_epi8(s, zero), fs), mulLevel(_mm256_unpacklo_epi8(d, zero), fd));
  __m256i hi = _mm256_add_epi16(mulLevel(_mm256_unpackhi_epi8(s, zero), fs), mulLevel(_mm256_unpackhi_epi8(d, zero), fd));
  return _mm256_packus_epi16(lo, hi);
}

// The factors of a fixed level for blendFixed.
struct LevelFactors {
  __m256i source, dest;
};
[[gnu::target("avx2")]] inline LevelFactors levelFactors(int level) {
  return {_mm256_set1_epi16(static_cast<short>(levelFactor(static_cast<uint32_t>(level)))),
          _mm256_set1_epi16(static_cast<short>(levelFactor(static_cast<uint32_t>(255 - level))))};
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
  // The ends need no arithmetic (and have no 16-bit level factor).
  if (level == 0) return;
  if (level == 255) {
    if (bytes) std::memcpy(d, s, bytes);
    return;
  }
  const LevelFactors f = levelFactors(level);
  size_t i = 0;
  for (; i + 32 <= bytes; i += 32) store(d + i, blendFixed(load(s + i), load(d + i), f.source, f.dest));
  scalarKernels().blendLevel(s + i, d + i, bytes - i, level);
}

// Colour-keyed rows, 32 pixels (96 bytes) at a time. Each group of 8 pixels is spread to one pixel
// per 32-bit lane and compared with the key as a whole; the four compare results are packed to one
// byte per pixel and spread back over the three bytes of each pixel for the three output vectors.
struct KeyTables {
  std::array<int32_t, 8> groupPerm;      // a group of 8 pixels at its own offset: bytes 0..15 | 12..27
  std::array<int32_t, 8> lastGroupPerm;  // the fourth group, loaded 8 bytes early to stay in the block
  std::array<uint8_t, 32> toLanes;       // 4 pixels per 128-bit lane -> one pixel per 32-bit lane
  std::array<std::array<int32_t, 8>, 3> spreadPerm;  // packed pixel masks -> the dwords each lane needs
  std::array<std::array<uint8_t, 32>, 3> spread;     // ... -> one mask byte per pixel byte
};

constexpr KeyTables makeKeyTables() {
  KeyTables t{};
  for (int i = 0; i < 4; ++i) {
    t.groupPerm[i] = i, t.groupPerm[4 + i] = 3 + i;
    t.lastGroupPerm[i] = 2 + i, t.lastGroupPerm[4 + i] = std::min(5 + i, 7);
  }
  for (int lane = 0; lane < 2; ++lane)
    for (int b = 0; b < 16; ++b) t.toLanes[lane * 16 + b] = b % 4 == 3 ? 0x80 : static_cast<uint8_t>((b / 4) * 3 + b % 4);
  // After packing, dword j holds the masks of pixel group (j % 4) * 2 + j / 4 (4 pixels each); so
  // group g sits in dword g / 2 + 4 * (g % 2).
  for (int k = 0; k < 3; ++k)
    for (int lane = 0; lane < 2; ++lane) {
      int firstByte = 32 * k + 16 * lane;
      int g0 = firstByte / 3 / 4;
      for (int slot = 0; slot < 4; ++slot) {
        int g = std::min(g0 + slot, 7);
        t.spreadPerm[k][lane * 4 + slot] = g / 2 + 4 * (g % 2);
      }
      for (int b = 0; b < 16; ++b) {
        int pixel = (firstByte + b) / 3;
        t.spread[k][lane * 16 + b] = static_cast<uint8_t>((pixel / 4 - g0) * 4 + pixel % 4);
      }
    }
  return t;
}
alignas(32) constexpr KeyTables kKeyTables = makeKeyTables();

[[gnu::target("avx2")]] inline __m256i loadTable(const void* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// Per-pixel "equals the key" of 8 pixels loaded at p, as 32-bit lanes.
[[gnu::target("avx2")]] inline __m256i groupMatches(const uint8_t* p, __m256i perm, __m256i key) {
  __m256i v = _mm256_permutevar8x32_epi32(load(p), perm);
  v = _mm256_shuffle_epi8(v, loadTable(kKeyTables.toLanes.data()));
  return _mm256_cmpeq_epi32(v, key);
}

template <bool kBlend>
[[gnu::target("avx2")]] void keyed(const uint8_t* s, uint8_t* d, int pixels, Bgr key, int level) {
  const __m256i keyLanes = _mm256_set1_epi32(key.b | (key.g << 8) | (key.r << 16));
  const __m256i perm = loadTable(kKeyTables.groupPerm.data());
  const __m256i lastPerm = loadTable(kKeyTables.lastGroupPerm.data());
  const LevelFactors f = levelFactors(kBlend ? level : 128);
  int i = 0;
  for (; i + 32 <= pixels; i += 32) {
    const uint8_t* sp = s + static_cast<size_t>(i) * 3;
    uint8_t* dp = d + static_cast<size_t>(i) * 3;
    __m256i q0 = groupMatches(sp, perm, keyLanes);
    __m256i q1 = groupMatches(sp + 24, perm, keyLanes);
    __m256i q2 = groupMatches(sp + 48, perm, keyLanes);
    __m256i q3 = groupMatches(sp + 64, lastPerm, keyLanes);
    __m256i packed = _mm256_packs_epi16(_mm256_packs_epi32(q0, q1), _mm256_packs_epi32(q2, q3));
    for (int k = 0; k < 3; ++k) {
      __m256i keep = _mm256_permutevar8x32_epi32(packed, loadTable(kKeyTables.spreadPerm[k].data()));
      keep = _mm256_shuffle_epi8(keep, loadTable(kKeyTables.spread[k].data()));
      __m256i sv = load(sp + 32 * k), dv = load(dp + 32 * k);
      __m256i drawn = kBlend ? blendFixed(sv, dv, f.source, f.dest) : sv;
      store(dp + 32 * k, _mm256_blendv_epi8(drawn, dv, keep));
    }
  }
  const size_t done = static_cast<size_t>(i) * 3;
  if (kBlend) {
    scalarKernels().keyBlend(s + done, d + done, pixels - i, key, level);
  } else {
    scalarKernels().keyCopy(s + done, d + done, pixels - i, key);
  }
}

[[gnu::target("avx2")]] void keyCopy(const uint8_t* s, uint8_t* d, int pixels, Bgr key) {
  keyed<false>(s, d, pixels, key, 255);
}
[[gnu::target("avx2")]] void keyBlend(const uint8_t* s, uint8_t* d, int pixels, Bgr key, int level) {
  if (level == 0) return;
  if (level == 255) {
    keyed<false>(s, d, pixels, key, 255);
    return;
  }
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
  const __m256i lf = _mm256_set1_epi16(static_cast<short>(levelFactor(static_cast<uint32_t>(kLevel ? level : 0))));
  int i = 0;
  for (; i + 32 <= pixels; i += 32) {
    const size_t base = static_cast<size_t>(i) * 3;
    for (int c = 0; c < 3; ++c) {
      __m256i m = maskBytes(mask + base, c);
      __m256i mLo = _mm256_unpacklo_epi8(m, zero), mHi = _mm256_unpackhi_epi8(m, zero);
      // Source weight a, destination weight 255 - a.
      __m256i aLo = _mm256_sub_epi16(full, mLo), aHi = _mm256_sub_epi16(full, mHi);
      if (kLevel) {
        aLo = mulLevel(aLo, lf);
        aHi = mulLevel(aHi, lf);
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
  if (level == 0) return;
  if (level == 255) {
    alphaRows<false>(s, mask, d, pixels, 255);
    return;
  }
  alphaRows<true>(s, mask, d, pixels, level);
}

// Only the bytes of one parity are computed: they sit in the high (odd) or low (even) byte of each
// 16-bit lane, so no unpacking is needed.
[[gnu::target("avx2")]] void fadeHalf(const uint8_t* old, const uint8_t* now, uint8_t* d, size_t bytes, int first,
                                      int level) {
  if (level <= 0 || level >= 255) {
    scalarKernels().fadeHalf(old, now, d, bytes, first, level);
    return;
  }
  const LevelFactors f = levelFactors(level);  // source = new picture, dest = old picture
  const __m256i low = _mm256_set1_epi16(0x00FF);
  size_t i = 0;
  for (; i + 32 <= bytes; i += 32) {
    __m256i o = load(old + i), n = load(now + i), dv = load(d + i);
    if (first == 1) {
      __m256i r = _mm256_add_epi16(mulLevel(_mm256_srli_epi16(o, 8), f.dest), mulLevel(_mm256_srli_epi16(n, 8), f.source));
      store(d + i, _mm256_or_si256(_mm256_and_si256(dv, low), _mm256_slli_epi16(r, 8)));
    } else {
      __m256i r = _mm256_add_epi16(mulLevel(_mm256_and_si256(o, low), f.dest), mulLevel(_mm256_and_si256(n, low), f.source));
      store(d + i, _mm256_or_si256(_mm256_andnot_si256(low, dv), r));
    }
  }
  scalarKernels().fadeHalf(old + i, now + i, d + i, bytes - i, first, level);
}

[[gnu::target("avx2")]] void maskFade(const uint8_t* old, const uint8_t* now, const uint8_t* mask, uint8_t* out,
                                      int pixels, int counter) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i full = _mm256_set1_epi16(255);
  const __m256i c = _mm256_set1_epi16(static_cast<short>(std::clamp(counter, 0, 32767)));
  int i = 0;
  for (; i + 32 <= pixels; i += 32) {
    const size_t base = static_cast<size_t>(i) * 3;
    for (int k = 0; k < 3; ++k) {
      __m256i m = maskBytes(mask + base, k);
      // w = counter - m, held to 0..255 (the subtraction saturates at 0).
      __m256i wLo = _mm256_min_epu16(_mm256_subs_epu16(c, _mm256_unpacklo_epi8(m, zero)), full);
      __m256i wHi = _mm256_min_epu16(_mm256_subs_epu16(c, _mm256_unpackhi_epi8(m, zero)), full);
      const size_t at = base + 32 * k;
      store(out + at, blendBytes(load(now + at), load(old + at), wLo, wHi, _mm256_sub_epi16(full, wLo),
                                 _mm256_sub_epi16(full, wHi)));
    }
  }
  const size_t done = static_cast<size_t>(i) * 3;
  scalarKernels().maskFade(old + done, now + done, mask + done, out + done, pixels - i, counter);
}

// The grey of 8 pixels loaded at p, one per 32-bit lane: the channel sum by two pairwise adds, then
// a third of it by one high multiply (exact for sums up to 765).
[[gnu::target("avx2")]] inline __m256i groupGrey(const uint8_t* p, __m256i perm) {
  __m256i v = _mm256_permutevar8x32_epi32(load(p), perm);
  v = _mm256_shuffle_epi8(v, loadTable(kKeyTables.toLanes.data()));
  __m256i sum = _mm256_madd_epi16(_mm256_maddubs_epi16(v, _mm256_set1_epi8(1)), _mm256_set1_epi16(1));
  return _mm256_mulhi_epu16(sum, _mm256_set1_epi16(21846));
}

// 32 pixels (96 bytes) at a time, in place: all four groups are read before the block is written.
[[gnu::target("avx2")]] void greyTint(uint8_t* p, size_t pixels, Bgr tint) {
  const __m256i perm = loadTable(kKeyTables.groupPerm.data());
  const __m256i lastPerm = loadTable(kKeyTables.lastGroupPerm.data());
  const __m256i zero = _mm256_setzero_si256();
  // The tint for each byte of the three output vectors of a block (their phases are 0, 2, 1).
  alignas(32) uint8_t tintBytes[3][32];
  const uint8_t channel[3] = {tint.b, tint.g, tint.r};
  for (int k = 0; k < 3; ++k)
    for (int b = 0; b < 32; ++b) tintBytes[k][b] = channel[(32 * k + b) % 3];
  size_t i = 0;
  for (; i + 32 <= pixels; i += 32) {
    uint8_t* bp = p + i * 3;
    __m256i g0 = groupGrey(bp, perm), g1 = groupGrey(bp + 24, perm), g2 = groupGrey(bp + 48, perm);
    __m256i g3 = groupGrey(bp + 64, lastPerm);
    __m256i packed = _mm256_packus_epi16(_mm256_packs_epi32(g0, g1), _mm256_packs_epi32(g2, g3));
    for (int k = 0; k < 3; ++k) {
      __m256i grey = _mm256_permutevar8x32_epi32(packed, loadTable(kKeyTables.spreadPerm[k].data()));
      grey = _mm256_shuffle_epi8(grey, loadTable(kKeyTables.spread[k].data()));
      __m256i t = loadTable(tintBytes[k]);
      __m256i lo = mulDiv255(_mm256_unpacklo_epi8(grey, zero), _mm256_unpacklo_epi8(t, zero));
      __m256i hi = mulDiv255(_mm256_unpackhi_epi8(grey, zero), _mm256_unpackhi_epi8(t, zero));
      store(bp + 32 * k, _mm256_packus_epi16(lo, hi));
    }
  }
  scalarKernels().greyTint(p + i * 3, pixels - i, tint);
}

constexpr RowKernels kAvx2{blendLevel, keyCopy, keyBlend, alpha, alphaLevel, fadeHalf, maskFade, greyTint};

}  // namespace

const RowKernels* avx2Kernels() {
  static const bool supported = __builtin_cpu_supports("avx2");
  return supported ? &kAvx2 : nullptr;
}

}  // namespace zorv::engine
