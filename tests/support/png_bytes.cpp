/*
 * Encodes the samples with libpng's simplified API in two passes, one for the size and one for the
 * bytes, and turns a failure of either into an exception.
 */
#include "tests/support/png_bytes.h"

#include <png.h>

#include <stdexcept>

namespace zorv::testing {

std::vector<uint8_t> pngBytes(uint32_t format, const std::vector<uint8_t>& samples, int width, int height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = format;
  png_alloc_size_t size = 0;
  std::vector<uint8_t> out;
  // Without a buffer the call only works out the size; a row stride of 0 means rows packed without
  // padding.
  if (png_image_write_to_memory(&image, nullptr, &size, 0, samples.data(), 0, nullptr)) {
    out.resize(size);
    if (png_image_write_to_memory(&image, out.data(), &size, 0, samples.data(), 0, nullptr)) {
      out.resize(size);
      return out;
    }
  }
  std::string why = image.message;
  png_image_free(&image);
  throw std::runtime_error("libpng: " + why);
}

}  // namespace zorv::testing
