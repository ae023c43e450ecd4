#include "common/sjis.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>

namespace zorv {

std::string asciiLower(std::string_view s, bool sjisAware) {
  std::string out(s);
  for (size_t i = 0; i < out.size(); ++i) {
    auto b = static_cast<uint8_t>(out[i]);
    if (sjisAware && isLeadByte(b)) {
      ++i;  // the trail byte may look like a letter
      continue;
    }
    if (b >= 'A' && b <= 'Z') out[i] = static_cast<char>(b - 'A' + 'a');
  }
  return out;
}

namespace {

// One converter per direction, opened on first use and kept for the process. iconv descriptors are
// not thread-safe, so each is guarded; conversions are short and rare (titles, boxes, transcripts).
struct Converter {
  const char* to;
  const char* from;
  std::once_flag once;
  iconv_t cd = reinterpret_cast<iconv_t>(-1);
  std::mutex lock;

  iconv_t get() {
    std::call_once(once, [this] { cd = iconv_open(to, from); });
    return cd;
  }
};

Converter toUtf8{"UTF-8", "CP932", {}, reinterpret_cast<iconv_t>(-1), {}};
Converter toSjis{"CP932", "UTF-8", {}, reinterpret_cast<iconv_t>(-1), {}};

// Converts in, replacing each unconvertible sequence of `badLen(in)` bytes by `replacement`.
std::string convert(Converter& c, std::string_view in, std::string_view replacement,
                    size_t (*badLen)(std::string_view)) {
  std::string out;
  iconv_t cd = c.get();
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    // No converter on this system: keep ASCII, replace the rest.
    for (char ch : in) out += (static_cast<uint8_t>(ch) < 0x80) ? std::string(1, ch) : std::string(replacement);
    return out;
  }
  std::lock_guard<std::mutex> guard(c.lock);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  out.reserve(in.size() * 3 / 2 + 8);
  char buf[1024];
  size_t pos = 0;
  while (pos < in.size()) {
    char* src = const_cast<char*>(in.data() + pos);
    size_t srcLeft = in.size() - pos;
    char* dst = buf;
    size_t dstLeft = sizeof buf;
    size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    int err = errno;
    out.append(buf, static_cast<size_t>(dst - buf));
    pos = static_cast<size_t>(src - in.data());
    if (r != static_cast<size_t>(-1)) break;
    if (err == E2BIG) continue;
    // EILSEQ or EINVAL (truncated at the end): replace the bad bytes and go on.
    size_t n = badLen(in.substr(pos));
    out += replacement;
    pos += n;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  return out;
}

size_t sjisBadLen(std::string_view rest) {
  // A lead byte followed by a byte that is not a valid trail byte consumes only itself, so that the
  // following byte (often ASCII) is still converted.
  if (rest.size() >= 2 && isLeadByte(static_cast<uint8_t>(rest[0]))) {
    auto t = static_cast<uint8_t>(rest[1]);
    if (t >= 0x40 && t <= 0xFC && t != 0x7F) return 2;
  }
  return 1;
}

size_t utf8BadLen(std::string_view rest) {
  auto b = static_cast<uint8_t>(rest[0]);
  size_t n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
  for (size_t i = 1; i < n; ++i)
    if (i >= rest.size() || (static_cast<uint8_t>(rest[i]) & 0xC0) != 0x80) return i;
  return n;
}

}  // namespace

std::string sjisToUtf8(std::string_view sjis) { return convert(toUtf8, sjis, "\xEF\xBF\xBD", sjisBadLen); }

std::string utf8ToSjis(std::string_view utf8) { return convert(toSjis, utf8, "?", utf8BadLen); }

std::string_view fullWidthDigit(int digit) {
  static const char digits[] = "\x82\x4f\x82\x50\x82\x51\x82\x52\x82\x53\x82\x54\x82\x55\x82\x56\x82\x57\x82\x58";
  if (digit < 0 || digit > 9) return {};
  return std::string_view(digits + 2 * digit, 2);
}

std::string fullWidthNumber(int32_t value) {
  std::string out;
  int64_t v = value;
  if (v < 0) {
    out += "\x81\x7c";  // "－"
    v = -v;
  }
  char dec[24];
  int n = 0;
  do {
    dec[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  while (n > 0) out += fullWidthDigit(dec[--n] - '0');
  return out;
}

int fullWidthDigitValue(std::string_view s) {
  if (s.size() < 2 || static_cast<uint8_t>(s[0]) != 0x82) return -1;
  int d = static_cast<uint8_t>(s[1]) - 0x4F;
  return d >= 0 && d <= 9 ? d : -1;
}

}  // namespace zorv
