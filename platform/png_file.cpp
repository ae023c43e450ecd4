/*
 * Converts between 0xRRGGBB pixels and PNG data with libpng's simplified interface, going through
 * a packed buffer of three bytes per pixel both ways. encodePng() and decodePng() work purely in
 * memory; writePng() and readPng() add the file access around them. Failures come back as an empty
 * result or false, with a reason when the caller passed a place for it.
 */
#include "platform/png_file.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/byte_io.h"

namespace zorv::platform {

namespace {
template <typename T>
std::optional<T> fail(std::string* why, std::string reason) {
  if (why) *why = std::move(reason);
  return std::nullopt;
}
}  // namespace

std::optional<std::vector<uint8_t>> encodePng(const uint32_t* pixels, int width, int height, std::string* why) {
  // The signs are checked before the casts count, as those would turn -1 into a huge number;
  // multiplying in 64 bits keeps the product from wrapping.
  if (width <= 0 || height <= 0 || static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > kMaxPngPixels)
    return fail<std::vector<uint8_t>>(why, "bad picture size " + std::to_string(width) + "x" + std::to_string(height));
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i) {
    // 0x112233 becomes the bytes 0x11, 0x22, 0x33; the top eight bits are dropped.
    rgb[3 * i] = static_cast<uint8_t>(pixels[i] >> 16);
    rgb[3 * i + 1] = static_cast<uint8_t>(pixels[i] >> 8);
    rgb[3 * i + 2] = static_cast<uint8_t>(pixels[i]);
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // With no buffer this call only reports the space needed in size; the second call does the
  // writing. The row stride of 0 means rows follow each other without padding.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr))
    return fail<std::vector<uint8_t>>(why, image.message);
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgb.data(), 0, nullptr))
    return fail<std::vector<uint8_t>>(why, image.message);
  // The second call sets size to the bytes really written, so any spare room is cut off.
  out.resize(size);
  return out;
}

bool writePng(const std::string& path, const uint32_t* pixels, int width, int height, std::string* why) {
  // Encoded first, so a bad picture leaves an existing file untouched.
  auto bytes = encodePng(pixels, width, height, why);
  if (!bytes) return false;
  std::string reason;
  if (!writeFile(path, *bytes, &reason)) {
    if (why) *why = "cannot write " + path + ": " + reason;
    return false;
  }
  return true;
}

std::optional<PngPicture> decodePng(std::span<const uint8_t> data, std::string* why) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (data.empty()) return fail<PngPicture>(why, "not a PNG file (empty)");
  if (!png_image_begin_read_from_memory(&image, data.data(), data.size()))
    return fail<PngPicture>(why, std::string("not a PNG file (") + image.message + ")");
  uint64_t pixels = uint64_t{image.width} * image.height;
  // Only the header has been read so far, so an oversized picture is turned away before its buffer
  // is allocated.
  if (image.width == 0 || image.height == 0 || pixels > kMaxPngPixels) {
    // libpng releases its state itself when a call fails or the read finishes; stopping between
    // the two steps leaves that to this code.
    png_image_free(&image);
    return fail<PngPicture>(why, "picture too large (" + std::to_string(image.width) + "x" +
                                     std::to_string(image.height) + ")");
  }
  image.format = PNG_FORMAT_RGB;
  // Zeroed: pixels with alpha are composed onto what the buffer holds, black.
  std::vector<uint8_t> rgb(static_cast<size_t>(pixels) * 3, 0);
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
    return fail<PngPicture>(why, std::string("damaged PNG file (") + image.message + ")");
  PngPicture pic;
  pic.width = static_cast<int>(image.width);
  pic.height = static_cast<int>(image.height);
  pic.pixels.resize(static_cast<size_t>(pixels));
  for (size_t i = 0; i < pic.pixels.size(); ++i)
    pic.pixels[i] = (uint32_t{rgb[3 * i]} << 16) | (uint32_t{rgb[3 * i + 1]} << 8) | rgb[3 * i + 2];
  return pic;
}

std::optional<PngPicture> readPng(const std::string& path, std::string* why) {
  std::string reason;
  auto bytes = readFile(path, &reason);
  if (!bytes) return fail<PngPicture>(why, "cannot read " + path + ": " + reason);
  auto pic = decodePng(*bytes, &reason);
  // decodePng() knows no file name, so the path is put in front here.
  if (!pic) return fail<PngPicture>(why, path + ": " + reason);
  return pic;
}

}  // namespace zorv::platform
