// Mouse cursors from cursor files (.cur): an icon directory whose entries carry hot spots, each image
// a device-independent bitmap (1, 4, 8, 24 or 32 bits with an AND mask) or a PNG picture. The reader
// takes untrusted bytes: it never reads outside them and gives nothing plus a reason for garbage.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/window.h"

namespace zorv::platform {

// The largest cursor picture accepted in either direction (the format's own limit).
constexpr int kMaxCursorSide = 256;

// Of several images the one nearest this size is taken (then the deepest colour), as desktops do.
constexpr int kPreferredCursorSide = 32;

// Reads the cursor file's best image. Pixels whose AND mask bit is set become transparent; a pixel
// that would invert the screen (mask set over a non-black colour) cannot be shown by a colour cursor
// and becomes opaque black. An icon file (directory type 1) is accepted with the hot spot at (0, 0).
std::optional<CursorImage> readCursorFile(std::span<const uint8_t> bytes, std::string* why = nullptr);

// readFile + readCursorFile; the reason names the file.
std::optional<CursorImage> loadCursorFile(const std::string& path, std::string* why = nullptr);

}  // namespace zorv::platform
