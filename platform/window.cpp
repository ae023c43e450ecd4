#include "platform/window.h"

#include <errno.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/sjis.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace zorv::platform {

namespace {

// One row of 24-bit pixels to 32-bit ones. `wide` pixels may be read four bytes at a time (the fourth
// byte still lies on the picture's row), the first `wider` sixteen bytes at a time.
void bgrRowPlain(const uint8_t* s, uint32_t* d, int pixels, int wide, int /*wider*/) {
  wide = std::min(wide, pixels);
  for (int x = 0; x < wide; ++x) {
    uint32_t v;
    std::memcpy(&v, s + 3 * x, sizeof v);
    d[x] = v & 0x00FFFFFFu;
  }
  for (int x = std::max(wide, 0); x < pixels; ++x)
    d[x] = s[3 * x] | (s[3 * x + 1] << 8) | (static_cast<uint32_t>(s[3 * x + 2]) << 16);
}

#if defined(__x86_64__)
// Sixteen pixels a step from three loads of 16 bytes, spread to their lanes by byte shuffles: a
// message window's present per character is mostly this copy. The loads start where the cell blend
// stored its blocks, on the same bytes, so that each takes what was just stored whole.
// The three loads read exactly the 16 pixels.
[[gnu::target("ssse3")]] inline void sixteenPixels(const uint8_t* s, uint32_t* d, __m128i spread) {
  const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16));
  const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 32));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_shuffle_epi8(a, spread));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4), _mm_shuffle_epi8(_mm_alignr_epi8(b, a, 12), spread));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 8), _mm_shuffle_epi8(_mm_alignr_epi8(c, b, 8), spread));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 12), _mm_shuffle_epi8(_mm_srli_si128(c, 4), spread));
}

[[gnu::target("ssse3")]] void bgrRowSsse3(const uint8_t* s, uint32_t* d, int pixels, int wide, int wider) {
  const __m128i spread = _mm_setr_epi8(0, 1, 2, -128, 3, 4, 5, -128, 6, 7, 8, -128, 9, 10, 11, -128);
  if (pixels >= 16) {
    int x = 0;
    for (; x + 16 <= pixels; x += 16) sixteenPixels(s + 3 * x, d + x, spread);
    // The rest as a last step ending on the row's last pixel, over pixels already copied.
    if (x < pixels) sixteenPixels(s + 3 * (pixels - 16), d + pixels - 16, spread);
    return;
  }
  int x = 0;
  for (; x + 4 <= pixels && x < wider; x += 4)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x),
                     _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 3 * x)), spread));
  bgrRowPlain(s + 3 * x, d + x, pixels - x, wide - x, 0);
}

// Eight pixels a step, each lane of four taking its 12 bytes through one cross-lane dword move and one
// byte shuffle: half the stores and a third of the shuffles of the 16-byte steps. A step at x loads
// the 32 bytes that end 24 bytes after it, or (the row's first) the 32 that start at it, so a row of
// at least 16 pixels is read within its own bytes; the last step overlaps the one before it.
[[gnu::target("avx2")]] inline void eightPixels(const uint8_t* from, uint32_t* d, __m256i order, __m256i spread) {
  const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_shuffle_epi8(_mm256_permutevar8x32_epi32(v, order), spread));
}

[[gnu::target("avx2")]] void bgrRowAvx2(const uint8_t* s, uint32_t* d, int pixels, int wide, int wider) {
  if (pixels < 16) return bgrRowSsse3(s, d, pixels, wide, wider);
  const __m256i spread = _mm256_setr_epi8(0, 1, 2, -128, 3, 4, 5, -128, 6, 7, 8, -128, 9, 10, 11, -128, 0, 1, 2,
                                          -128, 3, 4, 5, -128, 6, 7, 8, -128, 9, 10, 11, -128);
  const __m256i fromStart = _mm256_setr_epi32(0, 1, 2, 0, 3, 4, 5, 0);
  const __m256i fromEnd = _mm256_setr_epi32(2, 3, 4, 0, 5, 6, 7, 0);
  eightPixels(s, d, fromStart, spread);
  int x = 8;
  for (; x + 8 <= pixels; x += 8) eightPixels(s + 3 * x - 8, d + x, fromEnd, spread);
  if (x < pixels) eightPixels(s + 3 * (pixels - 8) - 8, d + pixels - 8, fromEnd, spread);
}
#endif

using BgrRow = void (*)(const uint8_t*, uint32_t*, int, int, int);
BgrRow bgrRow() {
#if defined(__x86_64__)
  static const BgrRow chosen = __builtin_cpu_supports("avx2")    ? bgrRowAvx2
                               : __builtin_cpu_supports("ssse3") ? bgrRowSsse3
                                                                 : bgrRowPlain;
  return chosen;
#else
  return bgrRowPlain;
#endif
}

// Clips src to the source picture and the destination to the client; returns false when nothing is left.
bool clip(Rect& src, int width, int height, int& dstX, int& dstY, int scale) {
  if (src.x < 0) { dstX -= src.x * scale; src.w += src.x; src.x = 0; }
  if (src.y < 0) { dstY -= src.y * scale; src.h += src.y; src.y = 0; }
  src.w = std::min(src.w, width - src.x);
  src.h = std::min(src.h, height - src.y);
  if (dstX < 0) { int d = (-dstX + scale - 1) / scale; src.x += d; src.w -= d; dstX += d * scale; }
  if (dstY < 0) { int d = (-dstY + scale - 1) / scale; src.y += d; src.h -= d; dstY += d * scale; }
  src.w = std::min(src.w, (kClientWidth - dstX + scale - 1) / scale);
  src.h = std::min(src.h, (kClientHeight - dstY + scale - 1) / scale);
  return src.w > 0 && src.h > 0;
}
}  // namespace

void convertBgrRow(const uint8_t* s, uint32_t* d, int pixels, int onRow) { bgrRow()(s, d, pixels, onRow - 1, onRow - 5); }

Rect ClientImage::blitBottomUp24(const uint8_t* bits, int width, int height, int stride, Rect src, int dstX,
                                 int dstY) {
  if (!clip(src, width, height, dstX, dstY, 1)) return {};
  const BgrRow convert = bgrRow();
  // The pixels from src.x to the end of the picture's row: four-byte reads may start on all but the
  // last, sixteen-byte reads on all but the last six (16 bytes reach 5 1/3 pixels on).
  const int onRow = width - src.x;
  for (int y = 0; y < src.h; ++y) {
    // Row 0 of a bottom-up picture is its last row in memory.
    const uint8_t* s = bits + static_cast<size_t>(height - 1 - (src.y + y)) * stride + src.x * 3;
    convert(s, row(dstY + y) + dstX, src.w, onRow - 1, onRow - 5);
  }
  return Rect{dstX, dstY, src.w, src.h};
}

Rect ClientImage::blitTopDown32(const uint32_t* pixels, int width, int height, Rect src, int dstX, int dstY,
                                int scale) {
  if (scale < 1) scale = 1;
  if (!clip(src, width, height, dstX, dstY, scale)) return {};
  int outW = std::min(src.w * scale, kClientWidth - dstX);
  int outH = std::min(src.h * scale, kClientHeight - dstY);
  for (int y = 0; y < outH; ++y) {
    const uint32_t* s = pixels + static_cast<size_t>(src.y + y / scale) * width + src.x;
    uint32_t* d = row(dstY + y) + dstX;
    if (scale == 1) {
      for (int x = 0; x < outW; ++x) d[x] = s[x] & 0x00FFFFFFu;
    } else {
      for (int x = 0; x < outW; ++x) d[x] = s[x / scale] & 0x00FFFFFFu;
    }
  }
  return Rect{dstX, dstY, outW, outH};
}

const char* programName() {
  // Set by the C library from argv[0] before main; the programs keep no name of their own.
  return program_invocation_short_name;
}

int pointsToPixels(int points, int dpi) {
  int64_t v = int64_t{points} * dpi;
  return static_cast<int>((v >= 0 ? v + 36 : v - 36) / 72);
}

void sayMessageBox(Speech& speech, std::string_view titleSjis, std::string_view textSjis) {
  // The title, then the text after a line break, which voices take as a pause.
  std::string said(titleSjis);
  if (!said.empty() && !textSjis.empty()) said += '\n';
  said += textSjis;
  speech.say(said);
}

void logMessageBox(std::string_view titleSjis, std::string_view textSjis) {
  std::string line = programName();
  auto append = [&line](std::string_view sjis) {
    const std::string utf8 = sjisToUtf8(sjis);
    for (size_t i = 0; i < utf8.size(); ++i) {
      const auto c = static_cast<unsigned char>(utf8[i]);
      if (c == '\n') {
        line += "\\n";
      } else if (c == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') {
        continue;
      } else if ((c < 0x20 && c != '\t') || c == 0x7F) {
        line += '?';  // a game's text must not steer the terminal
      } else if (c == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) < 0xA0) {
        line += '?';  // the C1 controls, U+0080 to U+009F
        ++i;
      } else {
        line += static_cast<char>(c);
      }
    }
  };
  line += ": ";
  append(titleSjis);
  line += ": ";
  append(textSjis);
  line += '\n';
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}

}  // namespace zorv::platform
