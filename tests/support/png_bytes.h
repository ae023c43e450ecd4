// PNG files made in memory with the library itself, in any of its pixel formats: fixtures that do not
// come from the writer under test.
#pragma once

#include <cstdint>
#include <vector>

namespace zorv::testing {

// `format` is one of the library's PNG_FORMAT_* values; `samples` holds its bytes, rows top first.
// Throws std::runtime_error when the library refuses.
std::vector<uint8_t> pngBytes(uint32_t format, const std::vector<uint8_t>& samples, int width, int height);

}  // namespace zorv::testing
