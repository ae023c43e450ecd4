#include "engine/graphics/bmp_file.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <cstdint>

#include "common/byte_io.h"
#include "common/regular_file.h"

namespace zorv::engine {

namespace {

constexpr size_t kHeadersBytes = 54;

void syncU16(Serializer& s, uint16_t& v) {
  uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
  s.syncBytes(b, 2);
  if (s.isLoading()) v = static_cast<uint16_t>(b[0] | (b[1] << 8));
}

void syncU32(Serializer& s, uint32_t& v) {
  int32_t x = static_cast<int32_t>(v);
  s.syncI32(x);
  v = static_cast<uint32_t>(x);
}

bool fail(std::string* why, const char* reason) {
  if (why) *why = reason;
  return false;
}

std::nullopt_t refuse(std::string* why, const char* reason) {
  fail(why, reason);
  return std::nullopt;
}

// What the headers say about the rest of the file, once they have been checked.
struct BmpLayout {
  BmpInfoHeader info;
  int width = 0, height = 0;
  bool topDown = false;
  int paletteEntries = 0;  // the table the picture gets
  int tableEntries = 0;    // the entries the file holds
  size_t tableOffset = 0, pixelOffset = 0;
  int64_t imageBytes = 0;
};

int paletteEntriesFor(int bitCount) { return bitCount == 1 ? 2 : bitCount == 4 ? 16 : bitCount == 8 ? 256 : 0; }

std::optional<BmpLayout> readLayout(std::span<const uint8_t> file, std::string* why) {
  if (file.size() < kHeadersBytes) return refuse(why, "the file is shorter than the BMP headers");
  BmpFileHeader fh;
  BmpLayout l;
  Serializer s = Serializer::loading(file.first(kHeadersBytes));
  syncBmpHeaders(s, fh, l.info);
  const BmpInfoHeader& h = l.info;
  if (fh.type != 0x4D42) return refuse(why, "not a BMP file (no \"BM\" at its start)");
  // Headers longer than 40 bytes (later versions of the format) keep the colour table after them.
  if (h.size < 40 || h.size > 4096) return refuse(why, "unsupported BMP header size");
  const int bits = h.bitCount;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    return refuse(why, "unsupported bit count");
  const int64_t height = h.height;
  if (h.width <= 0 || h.width > kMaxBmpSide || height == 0 || height > kMaxBmpSide || height < -kMaxBmpSide)
    return refuse(why, "picture size out of range");
  l.width = h.width;
  l.height = static_cast<int>(height < 0 ? -height : height);
  l.topDown = height < 0;
  l.paletteEntries = paletteEntriesFor(bits);
  if (l.paletteEntries > 0) {
    if (h.clrUsed > static_cast<uint32_t>(l.paletteEntries))
      return refuse(why, "more colours used than the bit count allows");
    l.tableEntries = h.clrUsed ? static_cast<int>(h.clrUsed) : l.paletteEntries;
  }
  l.imageBytes = static_cast<int64_t>(Surface::strideFor(l.width, bits)) * l.height;
  if (l.imageBytes > kMaxBmpPixelBytes) return refuse(why, "picture too large");
  l.tableOffset = 14 + h.size;
  // The pixels follow the colour table directly; the file header's pixel offset is not used.
  l.pixelOffset = l.tableOffset + static_cast<size_t>(l.tableEntries) * 4;
  return l;
}

}  // namespace

void syncBmpHeaders(Serializer& s, BmpFileHeader& file, BmpInfoHeader& info) {
  syncU16(s, file.type);
  syncU32(s, file.size);
  syncU16(s, file.reserved1);
  syncU16(s, file.reserved2);
  syncU32(s, file.offBits);
  syncU32(s, info.size);
  s.syncI32(info.width);
  s.syncI32(info.height);
  syncU16(s, info.planes);
  syncU16(s, info.bitCount);
  syncU32(s, info.compression);
  syncU32(s, info.sizeImage);
  s.syncI32(info.xPelsPerMeter);
  s.syncI32(info.yPelsPerMeter);
  syncU32(s, info.clrUsed);
  syncU32(s, info.clrImportant);
}

std::optional<size_t> bmpBytesUsed(std::span<const uint8_t> head, std::string* why) {
  auto l = readLayout(head, why);
  if (!l) return std::nullopt;
  return l->pixelOffset + (l->info.compression == 0 ? static_cast<size_t>(l->imageBytes) : 0);
}

bool decodeBmp(std::span<const uint8_t> file, Surface& out, std::string* why) {
  auto layout = readLayout(file, why);
  if (!layout) return false;
  const BmpLayout& l = *layout;
  if (l.pixelOffset > file.size()) return fail(why, "the headers or the colour table are cut short");
  out.create(l.width, l.height, l.info.bitCount);
  out.info = l.info;
  out.info.height = l.height;  // the pixels are kept bottom-up whatever the file's row order
  if (l.tableEntries > 0) std::memcpy(out.colours.data(), file.data() + l.tableOffset, static_cast<size_t>(l.tableEntries) * 4);
  if (l.info.compression != 0) return true;
  // Whole rows and a partial last row of what the file holds.
  const size_t stride = static_cast<size_t>(out.stride());
  size_t available = std::min(file.size() - l.pixelOffset, static_cast<size_t>(l.imageBytes));
  const uint8_t* src = file.data() + l.pixelOffset;
  for (int r = 0; r < l.height && available > 0; ++r) {
    size_t n = std::min(stride, available);
    // Row r of the file is the r-th from the bottom, or from the top for a top-down file.
    int memoryRow = l.topDown ? l.height - 1 - r : r;
    std::memcpy(out.bits.data() + static_cast<size_t>(memoryRow) * stride, src, n);
    src += n;
    available -= n;
  }
  return true;
}

LoadResult loadBmp(const std::string& path, Surface& out, std::string* why) {
  out.release();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return LoadResult::Missing;
  // Checked again on the opened file: a FIFO put there since cannot hang the open.
  std::optional<RegularFile> in = RegularFile::open(path, kNoSizeLimit, why);
  if (!in) return LoadResult::Unusable;
  const auto fileSize = static_cast<size_t>(std::min<uint64_t>(in->size(), SIZE_MAX));
  std::vector<uint8_t> bytes(std::min(fileSize, kHeadersBytes));
  long got = in->read(bytes);
  bytes.resize(static_cast<size_t>(std::max(got, 0L)));
  auto used = bmpBytesUsed(bytes, why);
  if (!used) return LoadResult::Unusable;
  // Only what the headers describe is read, however large the file is.
  size_t have = bytes.size();
  bytes.resize(std::min(fileSize, *used));
  got = have < bytes.size() ? in->read(std::span<uint8_t>(bytes).subspan(have)) : 0;
  bytes.resize(have + static_cast<size_t>(std::max(got, 0L)));
  return decodeBmp(bytes, out, why) ? LoadResult::Loaded : LoadResult::Unusable;
}

std::vector<uint8_t> encodeBmp(const Surface& s) {
  BmpFileHeader fh;
  BmpInfoHeader ih = s.info;
  const uint32_t dataBytes = static_cast<uint32_t>(s.stride()) * static_cast<uint32_t>(s.height);
  fh.size = dataBytes + 54;
  fh.offBits = 54;
  ih.size = 40;
  ih.width = s.width;
  ih.height = s.height;
  ih.sizeImage = 0;
  ih.clrUsed = 0;
  ih.clrImportant = 0;
  Serializer ser = Serializer::saving();
  syncBmpHeaders(ser, fh, ih);
  std::vector<uint8_t> bytes = ser.takeBytes();
  bytes.insert(bytes.end(), s.bits.begin(), s.bits.begin() + dataBytes);
  return bytes;
}

bool saveBmp(const Surface& s, const std::string& path, std::string* why) {
  if (s.bitCount() != 24) return fail(why, "only 24-bit pictures are saved");
  return writeFile(path, encodeBmp(s), why);
}

}  // namespace zorv::engine
