/*
 * Turns the bytes of a cursor or icon file into one picture of 0xAARRGGBB words with a hot spot.
 * The directory is read into a list of candidates, which are sorted by closeness to the preferred
 * size and then by colour depth. They are decoded in that order, as PNG or as a bitmap with a
 * mask, until one succeeds. Each decoder checks sizes before it allocates or reads pixels, and a
 * failure travels back as an empty optional plus a reason.
 */
#include "platform/cursor_file.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <png.h>

#include "common/byte_io.h"

namespace zorv::platform {

namespace {

constexpr uint16_t kTypeIcon = 1;
constexpr uint16_t kTypeCursor = 2;
constexpr size_t kDirHeader = 6;
constexpr size_t kDirEntry = 16;
constexpr size_t kInfoHeader = 40;  // the classic bitmap header; later versions only add fields
constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

struct Entry {
  int width = 0, height = 0;  // from the directory: only a hint for choosing
  int hotX = 0, hotY = 0;
  // A view into the caller's bytes, not a copy, so an entry must not outlive them.
  std::span<const uint8_t> data;
  int depth = 0;  // from the image itself, 0 when it cannot be told
};

std::optional<CursorImage> fail(std::string* why, std::string reason) {
  if (why) *why = std::move(reason);
  return std::nullopt;
}

bool isPng(std::span<const uint8_t> d) {
  return d.size() >= sizeof kPngSignature && std::equal(kPngSignature, kPngSignature + 8, d.begin());
}

// The top byte is widened to unsigned before the shift, because a value of 128 or more would not
// fit a signed int at bit 24.
uint32_t le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }

std::optional<CursorImage> decodeCursorPng(std::span<const uint8_t> d, std::string* why) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, d.data(), d.size()))
    return fail(why, std::string("bad PNG image: ") + image.message);
  // Checked before the pixel buffer is sized, so a huge size claimed by the header never leads to
  // a huge allocation.
  if (image.width == 0 || image.height == 0 || image.width > kMaxCursorSide || image.height > kMaxCursorSide) {
    png_image_free(&image);
    return fail(why, "PNG image of " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                         " pixels is too large for a cursor");
  }
  image.format = PNG_FORMAT_BGRA;  // little-endian words 0xAARRGGBB
  CursorImage out;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgba.resize(static_cast<size_t>(out.width) * out.height);
  if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
    std::string reason = std::string("bad PNG image: ") + image.message;
    png_image_free(&image);
    return fail(why, reason);
  }
  // Stored as bytes B, G, R, A; make the words independent of the machine's byte order.
  auto* bytes = reinterpret_cast<const uint8_t*>(out.rgba.data());
  // Rewriting in place works because a word's four bytes are all read before that word is stored.
  // Bytes 10, 20, 30, FF (hex) become 0xFF302010.
  for (size_t i = 0; i < out.rgba.size(); ++i) {
    const uint8_t* p = bytes + 4 * i;
    out.rgba[i] = (static_cast<uint32_t>(p[3]) << 24) | (p[2] << 16) | (p[1] << 8) | p[0];
  }
  return out;
}

// Decodes a bitmap laid out as header, colour table, colour rows, mask rows. The colours are
// unpacked first with their top byte as found. A second pass then sets the alpha from the mask,
// unless a 32-bit picture brought its own.
std::optional<CursorImage> decodeDib(std::span<const uint8_t> d, std::string* why) {
  ByteReader r(d);
  uint32_t headerSize = 0, compression = 0, sizeImage = 0, colours = 0;
  int32_t width = 0, height = 0, ppmX = 0, ppmY = 0;
  uint16_t planes = 0, depth = 0;
  r.readU32(headerSize);
  r.readI32(width);
  r.readI32(height);
  r.readU16(planes);
  r.readU16(depth);
  r.readU32(compression);
  r.readU32(sizeImage);
  r.readI32(ppmX);
  r.readI32(ppmY);
  r.readU32(colours);
  if (r.failed() || headerSize < kInfoHeader || headerSize > d.size()) return fail(why, "truncated bitmap header");
  // The height counts the colour picture and the AND mask below it.
  int h = height / 2;
  // A 32x32 cursor states a height of 64, giving h = 32. Negative heights, used for top-down
  // bitmaps, make h less than 1 and are refused here.
  if (width < 1 || width > kMaxCursorSide || h < 1 || h > kMaxCursorSide)
    return fail(why, "bitmap of " + std::to_string(width) + "x" + std::to_string(height) +
                         " is not a cursor picture (1 to 256 pixels each way, mask included)");
  if (depth != 1 && depth != 4 && depth != 8 && depth != 24 && depth != 32)
    return fail(why, std::to_string(depth) + "-bit bitmaps are not supported");
  if (compression != 0) return fail(why, "compressed bitmaps are not supported");

  size_t paletteSize = 0;
  if (depth <= 8) {
    size_t full = size_t{1} << depth;
    // A count of 0 stands for the full table, for example 16 entries at 4 bits. Depths above 8
    // keep a palette size of 0, so their pixels start right after the header.
    paletteSize = colours == 0 ? full : colours;
    if (paletteSize > full) return fail(why, "colour table larger than the bit depth allows");
  }
  const size_t w = static_cast<size_t>(width), rows = static_cast<size_t>(h);
  // Rows are rounded up to whole 32-bit words: 33 pixels at 1 bit take (33 + 31) / 32 * 4 = 8
  // bytes.
  const size_t xorStride = (w * depth + 31) / 32 * 4;
  const size_t andStride = (w + 31) / 32 * 4;
  // For a 32x32 picture at 4 bits with a 40-byte header and 16 colours, the pixels start at 40 +
  // 64 = 104 and the mask at 104 + 16 * 32 = 616.
  const size_t paletteAt = headerSize, xorAt = paletteAt + 4 * paletteSize, andAt = xorAt + xorStride * rows;
  if (andAt > d.size()) return fail(why, "truncated bitmap");
  // A missing mask is not yet an error, since a 32-bit picture with alpha does without it.
  const bool haveMask = andAt + andStride * rows <= d.size();

  auto paletteColour = [&](size_t index) -> uint32_t {
    if (index >= paletteSize) return 0;  // a stray index shows black rather than reading on
    // The fourth byte of a table entry is dropped, leaving the alpha to the mask pass.
    return le32(d.data() + paletteAt + 4 * index) & 0x00FFFFFFu;
  };
  CursorImage out;
  out.width = width;
  out.height = h;
  out.rgba.resize(w * rows);
  bool anyAlpha = false;
  for (size_t y = 0; y < rows; ++y) {
    const uint8_t* src = d.data() + xorAt + (rows - 1 - y) * xorStride;  // bottom-up rows
    uint32_t* dst = out.rgba.data() + y * w;
    for (size_t x = 0; x < w; ++x) {
      uint32_t c = 0;
      switch (depth) {
        // The leftmost pixel sits in the highest bit of its byte, so x = 0 shifts by 7 and x = 7
        // by 0.
        case 1: c = paletteColour((src[x / 8] >> (7 - x % 8)) & 1); break;
        // Two pixels share a byte, with the even x in the upper half.
        case 4: c = paletteColour((src[x / 2] >> (x % 2 ? 0 : 4)) & 15); break;
        case 8: c = paletteColour(src[x]); break;
        case 24: c = src[3 * x] | (src[3 * x + 1] << 8) | (static_cast<uint32_t>(src[3 * x + 2]) << 16); break;
        case 32:
          c = le32(src + 4 * x);
          // One non-zero alpha anywhere marks the channel as used. If all are zero, the picture
          // would be wholly invisible, so the mask decides instead.
          anyAlpha = anyAlpha || (c >> 24) != 0;
          break;
      }
      dst[x] = c;
    }
  }
  // A 32-bit picture with alpha carries its own transparency; every other one takes it from the mask.
  if (depth == 32 && anyAlpha) return out;
  if (!haveMask) return fail(why, "truncated bitmap: the AND mask is missing");
  for (size_t y = 0; y < rows; ++y) {
    const uint8_t* mask = d.data() + andAt + (rows - 1 - y) * andStride;
    uint32_t* px = out.rgba.data() + y * w;
    for (size_t x = 0; x < w; ++x) {
      uint32_t rgb = px[x] & 0x00FFFFFFu;
      bool transparent = (mask[x / 8] >> (7 - x % 8)) & 1;
      if (!transparent)
        px[x] = 0xFF000000u | rgb;
      else
        px[x] = rgb == 0 ? 0 : 0xFF000000u;  // an inverting pixel: opaque black
    }
  }
  return out;
}

// Reads the bit count at bytes 14 and 15 of the bitmap header, after the size, width, height and
// planes fields. PNG images count as 32 bits whatever they store. The result serves only to rank
// entries; decodeDib reads the depth again and validates it.
int depthOf(std::span<const uint8_t> d) {
  if (isPng(d)) return 32;
  if (d.size() < 16) return 0;
  return d[14] | (d[15] << 8);
}

}  // namespace

std::optional<CursorImage> readCursorFile(std::span<const uint8_t> bytes, std::string* why) {
  ByteReader r(bytes);
  uint16_t reserved = 0, type = 0, count = 0;
  r.readU16(reserved);
  r.readU16(type);
  r.readU16(count);
  if (r.failed()) return fail(why, "too short for a cursor file");
  if (reserved != 0 || (type != kTypeCursor && type != kTypeIcon)) return fail(why, "not a cursor file");
  if (count == 0) return fail(why, "the cursor file holds no image");
  // With the whole directory known to be present, the loop below can read its entries without
  // checking each one. Two images need 6 + 2 * 16 = 38 bytes.
  if (kDirHeader + kDirEntry * count > bytes.size()) return fail(why, "truncated image directory");

  std::vector<Entry> entries;
  for (size_t i = 0; i < count; ++i) {
    uint8_t w = 0, h = 0, colourCount = 0, res = 0;
    uint16_t hotX = 0, hotY = 0;
    uint32_t length = 0, offset = 0;
    r.readU8(w);
    r.readU8(h);
    r.readU8(colourCount);
    r.readU8(res);
    r.readU16(hotX);
    r.readU16(hotY);
    r.readU32(length);
    r.readU32(offset);
    if (offset >= bytes.size()) continue;  // an entry pointing outside the file is skipped
    // Some writers get the length wrong; the image may not run past the file either way.
    size_t n = std::min<size_t>(length, bytes.size() - offset);
    Entry e;
    // The directory stores a side in one byte, so 256 is written as 0.
    e.width = w == 0 ? 256 : w;
    e.height = h == 0 ? 256 : h;
    // In an icon the same two fields hold planes and bit count, so they must not be taken as a hot
    // spot.
    if (type == kTypeCursor) {
      e.hotX = hotX;
      e.hotY = hotY;
    }
    e.data = bytes.subspan(offset, n);
    e.depth = depthOf(e.data);
    entries.push_back(e);
  }
  if (entries.empty()) return fail(why, "every image of the cursor file lies outside it");

  auto distance = [](const Entry& e) { return std::abs(e.width - kPreferredCursorSide) + std::abs(e.height - kPreferredCursorSide); };
  // A 32x32 image has distance 0, while 16x16 and 48x48 both have 32 and are then ranked by depth.
  // Full ties keep their order in the file.
  std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
    if (distance(a) != distance(b)) return distance(a) < distance(b);
    return a.depth > b.depth;
  });
  // The preferred image may be damaged while another is fine; the first failure is the one reported.
  std::string firstReason;
  for (const Entry& e : entries) {
    std::string reason;
    auto image = isPng(e.data) ? decodeCursorPng(e.data, &reason) : decodeDib(e.data, &reason);
    if (image) {
      // A hot spot outside the picture is pulled to its edge: 40 in a picture 32 wide becomes 31.
      // The decoded size is used because the directory's may differ.
      image->hotX = std::min(e.hotX, image->width - 1);
      image->hotY = std::min(e.hotY, image->height - 1);
      return image;
    }
    if (firstReason.empty()) firstReason = reason;
  }
  return fail(why, firstReason);
}

// Both failures, reading and decoding, get the path put in front of their reason here, since
// readCursorFile sees only bytes.
std::optional<CursorImage> loadCursorFile(const std::string& path, std::string* why) {
  std::string reason;
  auto bytes = readFile(path, &reason, kSettingsFileLimit);
  if (!bytes) return fail(why, "cannot read the cursor file " + path + ": " + reason);
  auto image = readCursorFile(*bytes, &reason);
  if (!image) return fail(why, "cursor file " + path + ": " + reason);
  return image;
}

}  // namespace zorv::platform
