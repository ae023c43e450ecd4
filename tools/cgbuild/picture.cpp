/*
 * Turns PNG files into 8-bit pictures with a palette, and writes such pictures back as indexed
 * PNGs. decodePicture keeps the indexes and palette of an indexed file; other files become 32-bit
 * ARGB and go through quantise, which picks at most 255 colours by median cut. libpng reports
 * errors by jumping back to a setjmp point, so the buffers exist before that point is set, and the
 * libpng structs are destroyed on the error path as well as the normal one.
 */
#include "tools/cgbuild/picture.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <map>

namespace zorv::cgbuild {

namespace {

// 16777216 pixels: a 4096x4096 picture just fits.
constexpr uint64_t kMaxPixels = uint64_t{1} << 24;

// The read position never passes the end of data, so the subtraction in readBytes cannot wrap.
struct Source {
  std::span<const uint8_t> data;
  size_t at = 0;
};

void readBytes(png_structp png, png_bytep out, png_size_t n) {
  auto* s = static_cast<Source*>(png_get_io_ptr(png));
  // png_error does not return; it jumps to the setjmp in decodePicture, so the copy below runs
  // only when n bytes are left.
  if (n > s->data.size() - s->at) png_error(png, "the file ends early");
  std::memcpy(out, s->data.data() + s->at, n);
  s->at += n;
}

// One box of colours of the median cut.
struct Box {
  std::vector<std::pair<uint32_t, uint32_t>> colours;  // colour, count
  // Returns the shift of the channel with the largest spread: 16 for red, 8 for green, 0 for blue.
  // The comparison is strict, so a tie goes to the earlier channel in that order.
  int widestShift() const {
    int best = 16, bestRange = -1;
    for (int shift : {16, 8, 0}) {
      int lo = 255, hi = 0;
      for (auto& [c, n] : colours) {
        int v = (c >> shift) & 0xFF;
        lo = std::min(lo, v), hi = std::max(hi, v);
      }
      if (hi - lo > bestRange) bestRange = hi - lo, best = shift;
    }
    return best;
  }
  // The mean is weighted by pixel count, and half the total is added to round it: red 10 on three
  // pixels and 20 on one gives (50 + 2) / 4 = 13. The box must not be empty, or the total would be
  // 0.
  uint32_t average() const {
    uint64_t sum[3] = {}, total = 0;
    for (auto& [c, n] : colours) {
      for (int k = 0; k < 3; ++k) sum[k] += uint64_t{(c >> (16 - 8 * k)) & 0xFF} * n;
      total += n;
    }
    uint32_t out = 0;
    for (int k = 0; k < 3; ++k) out |= static_cast<uint32_t>((sum[k] + total / 2) / total) << (16 - 8 * k);
    return out;
  }
};

}  // namespace

Picture quantise(const std::vector<uint32_t>& argb, int width, int height) {
  Picture pic;
  pic.image.width = width, pic.image.height = height;
  // Every pixel starts transparent; only those with alpha of 128 or more get a colour index at the
  // end.
  pic.image.pixels.assign(static_cast<size_t>(width) * height, kTransparent);
  std::map<uint32_t, uint32_t> counts;
  for (uint32_t p : argb)
    if ((p >> 24) >= 128) ++counts[p & 0xFFFFFF];
  std::vector<Box> boxes(1);
  for (auto& e : counts) boxes[0].colours.push_back(e);
  // With no opaque pixel there is no box to split or average, and the loop below ends at once.
  if (counts.empty()) boxes.clear();
  // Split the box with the most colours along its widest channel until there are 255 boxes or
  // every box holds a single colour.
  while (boxes.size() < 255) {
    auto it = std::max_element(boxes.begin(), boxes.end(),
                               [](const Box& a, const Box& b) { return a.colours.size() < b.colours.size(); });
    // If even the fullest box has one colour, all do. A picture with up to 255 opaque colours
    // therefore keeps them exactly.
    if (it == boxes.end() || it->colours.size() < 2) break;
    int shift = it->widestShift();
    std::sort(it->colours.begin(), it->colours.end(),
              [shift](auto& a, auto& b) { return ((a.first >> shift) & 0xFF) < ((b.first >> shift) & 0xFF); });
    Box upper;
    // Halves the number of different colours, not of pixels: five colours become 2 and 3. With at
    // least two, neither half is empty.
    size_t half = it->colours.size() / 2;
    upper.colours.assign(it->colours.begin() + static_cast<long>(half), it->colours.end());
    it->colours.resize(half);
    // This may move the boxes in memory and leave the iterator it dangling, so it comes last.
    boxes.push_back(std::move(upper));
  }
  std::map<uint32_t, uint8_t> indexOf;
  for (size_t i = 0; i < boxes.size(); ++i) {
    pic.palette[i] = boxes[i].colours.size() == 1 ? boxes[i].colours[0].first : boxes[i].average();
    for (auto& [c, n] : boxes[i].colours) indexOf[c] = static_cast<uint8_t>(i);
  }
  // The same alpha limit as in the count above, so every colour looked up here has an index.
  for (size_t i = 0; i < argb.size(); ++i)
    if ((argb[i] >> 24) >= 128) pic.image.pixels[i] = indexOf[argb[i] & 0xFFFFFF];
  return pic;
}

namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t n) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}

}  // namespace

std::optional<std::vector<uint8_t>> encodeIndexedPng(const Picture& pic, std::string* why) {
  const CgImage& im = pic.image;
  // The pixel count must match the size, since the row pointers below are computed from it.
  if (im.width <= 0 || im.height <= 0 || im.pixels.size() != static_cast<size_t>(im.width) * im.height) {
    if (why) *why = "the picture has no pixels";
    return std::nullopt;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<uint8_t> out;
  std::vector<png_color> colours(256);
  std::vector<png_bytep> rows(static_cast<size_t>(im.height));
  // If a struct could not be made, the test ends before setjmp, which needs a valid png.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    if (why) *why = "the PNG library failed";
    return std::nullopt;
  }
  png_set_write_fn(png, &out, appendBytes, nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(im.width), static_cast<png_uint_32>(im.height), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  for (int i = 0; i < 256; ++i)
    colours[i] = {static_cast<png_byte>(pic.palette[i] >> 16), static_cast<png_byte>(pic.palette[i] >> 8),
                  static_cast<png_byte>(pic.palette[i])};
  png_set_PLTE(png, info, colours.data(), 256);
  // libpng wants pointers to non-const rows but only reads them when writing.
  for (int y = 0; y < im.height; ++y)
    rows[y] = const_cast<png_bytep>(im.pixels.data() + static_cast<size_t>(y) * im.width);
  png_set_rows(png, info, rows.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::optional<Picture> decodePicture(std::span<const uint8_t> data, std::string* why) {
  auto fail = [&](const std::string& reason) -> std::optional<Picture> {
    if (why) *why = reason;
    return std::nullopt;
  };
  // This looks at the signature without consuming it; reading starts at byte 0, where libpng
  // expects to find it again.
  if (data.size() < 8 || png_sig_cmp(data.data(), 0, 8) != 0) return fail("not a PNG file");
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return fail("out of memory");
  }
  Source src{data, 0};
  // Declared before setjmp so that a longjmp leaves them in a defined state.
  std::vector<uint8_t> rows;
  std::vector<png_bytep> rowPointers;
  Picture pic;
  std::vector<uint32_t> argb;
  bool indexed = false;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return fail("a damaged PNG file");
  }
  png_set_read_fn(png, &src, readBytes);
  png_read_info(png, info);
  png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  // Checked before the buffers are sized from w and h. A side of 32767 is the most a part's signed
  // 16-bit width or height can hold.
  if (uint64_t{w} * h > kMaxPixels || w > 32767 || h > 32767) {
    png_destroy_read_struct(&png, &info, nullptr);
    return fail("the picture is too large");
  }
  int type = png_get_color_type(png, info);
  indexed = type == PNG_COLOR_TYPE_PALETTE;
  if (indexed) {
    // Spreads indexes of 1, 2 or 4 bits to a byte each, so that a row is w bytes for the copy
    // below.
    png_set_packing(png);
  } else {
    // Together these four calls bring every other colour type to four bytes a pixel: red, green,
    // blue, alpha. Alpha is 0xFF where the file gives none.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  }
  // Has to follow the settings above, so that the row size asked for next is that of the converted
  // rows.
  png_read_update_info(png, info);
  size_t rowBytes = png_get_rowbytes(png, info);
  rows.resize(rowBytes * h);
  rowPointers.resize(h);
  for (png_uint_32 y = 0; y < h; ++y) rowPointers[y] = rows.data() + rowBytes * y;
  // Takes pointers to all rows at once, because an interlaced file fills them in several passes.
  png_read_image(png, rowPointers.data());
  if (indexed) {
    png_colorp colours = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &colours, &count);
    // A shorter palette leaves the remaining entries as they were.
    for (int i = 0; i < count && i < 256; ++i)
      pic.palette[i] = uint32_t{colours[i].red} << 16 | uint32_t{colours[i].green} << 8 | colours[i].blue;
    pic.image.width = static_cast<int>(w), pic.image.height = static_cast<int>(h);
    pic.image.pixels.resize(static_cast<size_t>(w) * h);
    for (png_uint_32 y = 0; y < h; ++y) std::memcpy(&pic.image.pixels[static_cast<size_t>(y) * w], rowPointers[y], w);
  } else {
    argb.resize(static_cast<size_t>(w) * h);
    for (png_uint_32 y = 0; y < h; ++y)
      for (png_uint_32 x = 0; x < w; ++x) {
        const uint8_t* p = rowPointers[y] + 4 * x;
        // Moves alpha to the top byte, as quantise expects: the bytes 10 20 30 FF become
        // 0xFF102030.
        argb[static_cast<size_t>(y) * w + x] = uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
      }
  }
  // The palette pointer from png_get_PLTE refers to memory owned by info, so this must come after
  // the copy.
  png_destroy_read_struct(&png, &info, nullptr);
  if (!indexed) pic = quantise(argb, static_cast<int>(w), static_cast<int>(h));
  return pic;
}

}  // namespace zorv::cgbuild
