/*
 * Converts between a CgFile in memory and the bytes of a CG file, whose numbers are stored low
 * byte first. encodeCg appends the areas in file order and goes back to fill in the header and the
 * cell table once the offsets are known. decodeCg works from those offsets alone and checks them
 * against the file's size before reading, and formatDump turns its CgDump into text. encodeIndex
 * writes a separate kind of file and shares only the byte helpers.
 */
#include "tools/cgbuild/cg_format.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

namespace zorv::cgbuild {

namespace {

void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}
// Overwrites four bytes that must already exist, for offsets whose place is reserved before their
// value is known.
void set32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void padTo4(std::vector<uint8_t>& out) {
  while (out.size() % 4) out.push_back(0);
}
// Neither getter checks its range, so a caller has to know that the two or four bytes lie inside
// b.
uint16_t get16(std::span<const uint8_t> b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }
uint32_t get32(std::span<const uint8_t> b, size_t at) { return get16(b, at) | uint32_t{get16(b, at + 2)} << 16; }

constexpr int kIndexEntries = 199;

}  // namespace

std::vector<uint8_t> encodeCg(const CgFile& file) {
  std::vector<uint8_t> out(12, 0);
  uint32_t imageArea = static_cast<uint32_t>(out.size());
  std::vector<uint32_t> imageOffsets;
  for (const CgImage& im : file.images) {
    // Counted from the start of the image area, so the first image is at 0. A 3x3 image takes 8 +
    // 9 bytes, padded to 20, which puts the second at 20.
    imageOffsets.push_back(static_cast<uint32_t>(out.size()) - imageArea);
    put16(out, im.width);
    put16(out, im.height);
    put16(out, im.width);
    put16(out, 0);
    out.insert(out.end(), im.pixels.begin(), im.pixels.end());
    padTo4(out);
  }
  uint32_t paletteArea = static_cast<uint32_t>(out.size());
  for (uint32_t c : file.palette) put32(out, c & 0xFFFFFF);
  uint32_t cellTable = static_cast<uint32_t>(out.size());
  // The whole table is reserved first, because the records appended in the loop must lie behind
  // it.
  out.resize(out.size() + 4 * file.cells.size());
  for (size_t i = 0; i < file.cells.size(); ++i) {
    const CgCell& c = file.cells[i];
    // With two cells the table is 8 bytes, so the first record is at 8 / 2 = 4. A record with one
    // part takes 12 + 14 + 14 = 40 bytes, so the second is at 48 / 2 = 24.
    set32(out, cellTable + 4 * i, static_cast<uint32_t>((out.size() - cellTable) / 2));
    uint32_t image = c.image < imageOffsets.size() ? imageOffsets[c.image] : 0;
    put32(out, image);
    put32(out, c.paletteEntry);
    put32(out, 0);
    for (const CgPart& p : c.parts)
      for (int16_t v : {p.type, p.dx, p.dy, p.w, p.h, p.a, p.b}) put16(out, static_cast<uint16_t>(v));
    // A full part of zeros ends the list; decodeCg stops at its type word.
    for (int k = 0; k < 7; ++k) put16(out, 0);
  }
  padTo4(out);
  set32(out, 0, imageArea);
  set32(out, 4, paletteArea);
  set32(out, 8, cellTable);
  return out;
}

std::optional<CgDump> decodeCg(std::span<const uint8_t> b, std::string* why) {
  auto fail = [&](const std::string& reason) -> std::optional<CgDump> {
    if (why) *why = reason;
    return std::nullopt;
  };
  if (b.size() < 12) return fail("shorter than the 12-byte header");
  CgDump d;
  d.imageArea = get32(b, 0), d.paletteArea = get32(b, 4), d.cellTable = get32(b, 8);
  uint64_t size = b.size();
  // An offset equal to the size passes, since an area may be empty; what is read behind it is
  // checked again below.
  if (d.imageArea > size || d.paletteArea > size || d.cellTable > size) return fail("a header offset lies outside the file");
  // The cell table runs up to the first record (records follow the table in files we write; in
  // others the table ends at the lowest record offset it holds).
  uint64_t tableEnd = size;
  std::map<uint32_t, size_t> images;
  // tableEnd shrinks as records are found. With two cells the first entry is 4, which moves the
  // end to 8 bytes into the table, so the loop reads the entries at 0 and 4 and stops.
  for (uint64_t at = d.cellTable; at + 4 <= tableEnd; at += 4) {
    // Computed in 64 bits, so that doubling a large entry cannot wrap round and pass the check.
    uint64_t record = d.cellTable + 2 * uint64_t{get32(b, at)};
    if (record + 12 > size) return fail("cell " + std::to_string(d.cells.size()) + ": its record lies outside the file");
    tableEnd = std::min(tableEnd, record);
    CgDump::Cell cell;
    cell.imageOffset = get32(b, record);
    cell.paletteEntry = get32(b, record + 4);
    uint64_t p = record + 12;
    for (;; p += 14) {
      // The type word is checked on its own first, so a list may end with a lone 0 word at the
      // very end of the file.
      if (p + 2 > size) return fail("cell " + std::to_string(d.cells.size()) + ": its parts run past the end of the file");
      if (get16(b, p) == 0) break;
      if (p + 14 > size) return fail("cell " + std::to_string(d.cells.size()) + ": its parts run past the end of the file");
      CgPart part;
      int16_t* f = &part.type;
      for (int k = 0; k < 7; ++k) f[k] = static_cast<int16_t>(get16(b, p + 2 * k));
      cell.parts.push_back(part);
    }
    uint64_t image = uint64_t{d.imageArea} + cell.imageOffset;
    if (image + 8 > size) return fail("cell " + std::to_string(d.cells.size()) + ": its image lies outside the file");
    // Cells may share an image; it is listed once, at its first use.
    if (!images.count(cell.imageOffset)) {
      images[cell.imageOffset] = 0;
      d.images.push_back({cell.imageOffset, get16(b, image), get16(b, image + 2), get16(b, image + 4)});
    }
    d.cells.push_back(std::move(cell));
  }
  // The palettes run up to the cell table, or to the end of the file if the table does not follow
  // them. From 32 to 1056 that is 1024 / 4 = 256 entries.
  uint64_t paletteEnd = std::min<uint64_t>(d.cellTable > d.paletteArea ? d.cellTable : size, size);
  d.paletteEntries = static_cast<uint32_t>((paletteEnd - d.paletteArea) / 4);
  // The images were collected in the order the cells use them.
  std::sort(d.images.begin(), d.images.end(), [](auto& x, auto& y) { return x.offset < y.offset; });
  return d;
}

std::string formatDump(const CgDump& d) {
  std::string out;
  char line[160];
  std::snprintf(line, sizeof line, "areas: images %u, palettes %u, cell table %u\n", d.imageArea, d.paletteArea,
                d.cellTable);
  out += line;
  for (const auto& im : d.images) {
    std::snprintf(line, sizeof line, "image at %u: %dx%d, row length %d\n", im.offset, im.width, im.height,
                  im.rowLength);
    out += line;
  }
  std::snprintf(line, sizeof line, "palettes: %u entries (%u of 256)\n", d.paletteEntries, d.paletteEntries / 256);
  out += line;
  for (size_t i = 0; i < d.cells.size(); ++i) {
    const auto& c = d.cells[i];
    std::snprintf(line, sizeof line, "cell %zu: image at %u, palette entry %u, %zu part%s\n", i, c.imageOffset,
                  c.paletteEntry, c.parts.size(), c.parts.size() == 1 ? "" : "s");
    out += line;
    for (const CgPart& p : c.parts) {
      std::snprintf(line, sizeof line, "  part type %d at (%d, %d) size %dx%d from (%d, %d)\n", p.type, p.dx, p.dy,
                    p.w, p.h, p.a, p.b);
      out += line;
    }
  }
  return out;
}

std::vector<uint8_t> encodeIndex(const std::vector<std::pair<std::string, uint32_t>>& files) {
  std::vector<uint8_t> out(8 * kIndexEntries, 0);
  // Entries without a file name an empty name.
  uint32_t empty = static_cast<uint32_t>(out.size());
  out.push_back(0);
  // The table takes 8 * 199 = 1592 bytes, so the shared empty name is at 1592 and the first real
  // name at 1593. This loop does nothing when every entry has a file.
  for (size_t k = files.size(); k < kIndexEntries; ++k) set32(out, 8 * k, empty);
  for (size_t k = 0; k < files.size() && k < kIndexEntries; ++k) {
    set32(out, 8 * k, static_cast<uint32_t>(out.size()));
    set32(out, 8 * k + 4, files[k].second);
    out.insert(out.end(), files[k].first.begin(), files[k].first.end());
    out.push_back(0);
  }
  return out;
}

}  // namespace zorv::cgbuild
