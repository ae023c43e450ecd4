// What an image plug-in hands back is outside input like any file: a header block and a pixel block
// whose fields may claim anything. This checks every field against the blocks' sizes and gives the
// picture as the bytes of a BMP file for the BMP reader, or nothing plus a reason.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zorv::engine {

std::optional<std::vector<uint8_t>> bmpFromDib(std::span<const uint8_t> info, std::span<const uint8_t> bits,
                                               std::string* why);

}  // namespace zorv::engine
