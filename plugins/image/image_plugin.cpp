// The shipped image plug-in: PNG (libpng) and JPEG (libjpeg-turbo) pictures as bottom-up DIBs.
//
// PNG of every colour type and bit depth comes out as 24 bits, or 32 bits when it carries alpha (a
// tRNS chunk counts); 16-bit samples keep their high byte, so the colours are exactly those of the
// file. JPEG (baseline, progressive, greyscale, CMYK) comes out as 24 bits.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "zorvel/plugin.h"

namespace {

// Pictures larger than this are refused before anything is allocated: no game picture comes near.
constexpr uint32_t kMaxSide = 32768;
constexpr size_t kMaxPixelBytes = size_t{64} << 20;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

size_t strideFor(uint32_t width, int bitCount) { return ((static_cast<size_t>(width) * bitCount + 31) / 32) * 4; }

// The picture being made: a header block and a pixel block, both malloc'd for the engine to free.
struct Dib {
  void* info = nullptr;
  void* bits = nullptr;
  size_t stride = 0;
  uint32_t height = 0;

  ~Dib() {
    std::free(info);
    std::free(bits);
  }

  bool make(uint32_t width, uint32_t h, int bitCount) {
    if (width == 0 || h == 0 || width > kMaxSide || h > kMaxSide) return false;
    stride = strideFor(width, bitCount);
    height = h;
    if (stride * h > kMaxPixelBytes) return false;
    info = std::calloc(1, 40);
    bits = std::calloc(stride, h);
    if (info == nullptr || bits == nullptr) return false;
    auto* p = static_cast<uint8_t*>(info);
    auto put32 = [&](int at, uint32_t v) {
      for (int i = 0; i < 4; ++i) p[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    put32(0, 40);
    put32(4, width);
    put32(8, h);
    p[12] = 1;
    p[14] = static_cast<uint8_t>(bitCount);
    put32(20, static_cast<uint32_t>(stride * h));
    return true;
  }
  // Row `y` counted from the top of the picture.
  uint8_t* row(uint32_t y) { return static_cast<uint8_t*>(bits) + (height - 1 - y) * stride; }

  int handOver(void** infoOut, size_t* infoSize, void** bitsOut, size_t* bitsSize) {
    *infoOut = info;
    *infoSize = 40;
    *bitsOut = bits;
    *bitsSize = stride * height;
    info = bits = nullptr;
    return 0;
  }
};

// ---- PNG

void pngError(png_structp png, png_const_charp) { std::longjmp(png_jmpbuf(png), 1); }
void pngWarning(png_structp, png_const_charp) {}

int readPng(std::FILE* f, Dib& dib) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
  if (png == nullptr) return 1;
  png_infop info = png_create_info_struct(png);
  // Kept outside the jump's reach: allocated before it and freed after it.
  std::vector<png_bytep> rows;
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return 1;
  }
  png_init_io(png, f);
  png_set_user_limits(png, kMaxSide, kMaxSide);
  png_read_info(png, info);
  int colourType = png_get_color_type(png, info);
  bool alpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS);
  png_set_strip_16(png);
  png_set_packing(png);
  png_set_palette_to_rgb(png);
  png_set_expand_gray_1_2_4_to_8(png);
  png_set_tRNS_to_alpha(png);
  png_set_gray_to_rgb(png);
  png_set_bgr(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  uint32_t width = png_get_image_width(png, info), height = png_get_image_height(png, info);
  int channels = png_get_channels(png, info);
  if (channels != (alpha ? 4 : 3) || !dib.make(width, height, alpha ? 32 : 24)) {
    png_destroy_read_struct(&png, &info, nullptr);
    return 1;
  }
  rows.resize(height);
  for (uint32_t y = 0; y < height; ++y) rows[y] = dib.row(y);
  png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  return 0;
}

// ---- JPEG

struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

void jpegError(j_common_ptr c) { std::longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1); }
void jpegMessage(j_common_ptr) {}

int readJpeg(std::FILE* f, Dib& dib) {
  jpeg_decompress_struct jpeg;
  JpegError err;
  jpeg.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jpegError;
  err.mgr.output_message = jpegMessage;
  std::vector<uint8_t> cmyk;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&jpeg);
    return 1;
  }
  jpeg_create_decompress(&jpeg);
  jpeg_stdio_src(&jpeg, f);
  jpeg_read_header(&jpeg, TRUE);
  bool isCmyk = jpeg.jpeg_color_space == JCS_CMYK || jpeg.jpeg_color_space == JCS_YCCK;
  jpeg.out_color_space = isCmyk ? JCS_CMYK : JCS_EXT_BGR;
  jpeg_start_decompress(&jpeg);
  if (!dib.make(jpeg.output_width, jpeg.output_height, 24) || jpeg.output_components != (isCmyk ? 4 : 3)) {
    jpeg_destroy_decompress(&jpeg);
    return 1;
  }
  // Files written by the common desktop tools store CMYK inverted (the Adobe marker says so).
  bool inverted = jpeg.saw_Adobe_marker;
  if (isCmyk) cmyk.resize(static_cast<size_t>(jpeg.output_width) * 4);
  while (jpeg.output_scanline < jpeg.output_height) {
    uint32_t y = jpeg.output_scanline;
    JSAMPROW target = isCmyk ? cmyk.data() : dib.row(y);
    jpeg_read_scanlines(&jpeg, &target, 1);
    if (!isCmyk) continue;
    uint8_t* out = dib.row(y);
    for (uint32_t x = 0; x < jpeg.output_width; ++x) {
      int c = cmyk[x * 4], m = cmyk[x * 4 + 1], yl = cmyk[x * 4 + 2], k = cmyk[x * 4 + 3];
      if (!inverted) c = 255 - c, m = 255 - m, yl = 255 - yl, k = 255 - k;
      // Now each value is the amount of light left: colour = value * key / 255.
      out[x * 3 + 0] = static_cast<uint8_t>(yl * k / 255);
      out[x * 3 + 1] = static_cast<uint8_t>(m * k / 255);
      out[x * 3 + 2] = static_cast<uint8_t>(c * k / 255);
    }
  }
  jpeg_finish_decompress(&jpeg);
  jpeg_destroy_decompress(&jpeg);
  return 0;
}

}  // namespace

extern "C" ZORV_PLUGIN_EXPORT int GetPicture(const char* fileName, long offset, unsigned flag, void** info,
                                             size_t* infoSize, void** bits, size_t* bitsSize, void*, long) {
  if (fileName == nullptr || info == nullptr || infoSize == nullptr || bits == nullptr || bitsSize == nullptr)
    return 1;
  *info = *bits = nullptr;
  *infoSize = *bitsSize = 0;
  if (offset != 0 || flag != 0) return 1;  // only whole files are read
  File f(std::fopen(fileName, "rb"));
  if (!f) return 1;
  unsigned char magic[8] = {};
  size_t got = std::fread(magic, 1, sizeof magic, f.get());
  std::rewind(f.get());
  Dib dib;
  int result = 1;
  if (got == 8 && png_sig_cmp(magic, 0, 8) == 0) {
    result = readPng(f.get(), dib);
  } else if (got >= 3 && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF) {
    result = readJpeg(f.get(), dib);
  }
  return result == 0 ? dib.handOver(info, infoSize, bits, bitsSize) : result;
}
