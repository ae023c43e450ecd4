// The CG file as the builder sees it: 8-bit images, palettes of 32-bit colours and cells made of
// rectangular parts of one image. encodeCg lays a file out; decodeCg reads any file back (for
// --dump and the round trip), refusing offsets that leave the file.
//
// Layout written: a 12-byte header (offsets of the image area, the palette area and the cell
// table), the images (8 header bytes: width, height, row length, 0, each 16-bit; then the rows),
// the palettes (entries 0x00RRGGBB), then the cell table (one 32-bit entry per cell: the offset of
// its record from the table, in 16-bit units) and the records (image offset in bytes, palette
// offset in entries, two unused words, the parts of 7 words, a part of type 0).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zorv::cgbuild {

struct CgImage {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // width * height, rows top to bottom
};

struct CgPart {
  int16_t type = 1;  // 1 with transparency (index 255 not drawn), 2 opaque
  int16_t dx = 0, dy = 0, w = 0, h = 0, a = 0, b = 0;
  bool operator==(const CgPart&) const = default;
};

struct CgCell {
  std::string name;  // the builder's own; not stored in the file
  uint32_t image = 0;          // index into images
  uint32_t paletteEntry = 0;   // first palette entry, counted over all palettes
  std::vector<CgPart> parts;
};

struct CgFile {
  std::vector<CgImage> images;
  std::vector<uint32_t> palette;  // every palette, one after another
  std::vector<CgCell> cells;
};

std::vector<uint8_t> encodeCg(const CgFile& file);

// What a CG file holds, read back: images by their offset in the image area, cells with the image
// offset and palette entry their records give.
struct CgDump {
  struct Image {
    uint32_t offset = 0;
    int width = 0, height = 0, rowLength = 0;
  };
  struct Cell {
    uint32_t imageOffset = 0, paletteEntry = 0;
    std::vector<CgPart> parts;
  };
  uint32_t imageArea = 0, paletteArea = 0, cellTable = 0;
  std::vector<Image> images;
  uint32_t paletteEntries = 0;
  std::vector<Cell> cells;
};
std::optional<CgDump> decodeCg(std::span<const uint8_t> bytes, std::string* why);
std::string formatDump(const CgDump& d);

// The CG index "usergxx.bin": entry k names CG number k + 1 (199 entries, then the names).
std::vector<uint8_t> encodeIndex(const std::vector<std::pair<std::string, uint32_t>>& files);

}  // namespace zorv::cgbuild
