/*
 * Keeps CG files in one store of words and turns a cell id into checked pointers to the cell's
 * pixels, palette and parts. loadIndex must come first, since a bank without a name counts as
 * unreadable. loadCg then appends a bank's file at used_ and notes the three area offsets from its
 * header, and resolve follows these anew on each call. Failed draws go to the report methods,
 * whose flags are set again for a new message by unloadAll.
 */
#include "player/graphics/cg_store.h"

#include <cstring>
#include <vector>

#include "common/sjis.h"

namespace zorv::player {

namespace {

constexpr const char* kIndexName = "usergxx.bin";
constexpr int kIndexEntries = 199;
// Room for the 199 entries and their names.
constexpr size_t kIndexBytes = 65536;

uint32_t u32At(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
uint16_t u16At(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

constexpr const char* kIndexMissing = "[usergxx.bin]が見つかりません";
constexpr const char* kCgUnreadable = "ＣＧファイルが読めませんでした";
constexpr const char* kCgUnloaded = "読み込んでいないＣＧを表示しようとしました\n";
constexpr const char* kCgBroken = "ＣＧファイルのセルがファイルの外を指しています\n";

}  // namespace

CellPart ResolvedCell::part(int i) const {
  const uint8_t* p = parts + static_cast<size_t>(i) * 14;
  CellPart c;
  int16_t* f = &c.type;
  for (int k = 0; k < 7; ++k) f[k] = static_cast<int16_t>(u16At(p + 2 * k));
  return c;
}

CgStore::CgStore(SequenceErrorSink& errors, ProgramFiles& files)
    : errors_(errors),
      files_(files),
      store_(new uint32_t[kStoreWords + kStoreTailWords]()),
      // Converted once, so that a report needs no conversion.
      indexMissing_(utf8ToSjis(kIndexMissing)),
      unreadable_(utf8ToSjis(kCgUnreadable)),
      unloadedText_(utf8ToSjis(kCgUnloaded)),
      brokenText_(utf8ToSjis(kCgBroken)) {
  bytes_ = reinterpret_cast<uint8_t*>(store_.get());
}

void CgStore::loadIndex() {
  unloadAll();
  for (auto& n : names_) n.clear();
  sizes_.fill(0);
  std::vector<uint8_t> buf(kIndexBytes);
  long n = files_.read(kIndexName, buf);
  if (n < 0) return errors_.sequenceError(indexMissing_);
  size_t size = static_cast<size_t>(n);
  for (int k = 0; k < kIndexEntries; ++k) {
    if (8 * k + 8 > static_cast<int>(size)) break;
    // Entry k belongs to bank k + 1, so bank 0 stays without a name. An entry whose name starts
    // outside the index or has no end is passed over, and loadCg then reports that bank as
    // unreadable.
    uint32_t nameAt = u32At(&buf[8 * k]);
    sizes_[k + 1] = u32At(&buf[8 * k + 4]);
    if (nameAt >= size) continue;
    const void* nul = std::memchr(&buf[nameAt], 0, size - nameAt);
    if (nul == nullptr) continue;
    names_[k + 1].assign(reinterpret_cast<const char*>(&buf[nameAt]));
  }
}

int CgStore::loadCg(int32_t bank) {
  bool named = bank > 0 && bank < kCgBanks;
  if (named && banks_[bank].loaded) return 0;
  uint64_t size = named ? sizes_[bank] : 0;
  // Rounded up to whole words so that the next file starts on a word: 10 bytes take 3 words.
  uint64_t words = (size + 3) / 4;
  if (used_ + words > kStoreWords) return -2;
  long got = -1;
  if (named && !names_[bank].empty())
    got = files_.read(names_[bank], std::span<uint8_t>(bytes_ + static_cast<size_t>(used_) * 4, size));
  if (got < 0) {
    errors_.sequenceError(unreadable_);
    errors_.sequenceError(named ? std::string_view(names_[bank]) : std::string_view("?"));
    return -1;
  }
  Bank& b = banks_[bank];
  b.loaded = true;
  b.start = used_;
  b.bytes = static_cast<uint32_t>(got);
  // Moved only after a successful read, so the space of a failed one is used again by the next
  // load.
  used_ += static_cast<uint32_t>(words);
  const uint8_t* f = fileBytes(b);
  // A file too short for its header has no areas: every cell of it is broken.
  uint32_t none = 0xFFFFFFFFu;
  b.imageArea = b.bytes >= 4 ? u32At(f) : none;
  b.paletteArea = b.bytes >= 8 ? u32At(f + 4) : none;
  b.cellTable = b.bytes >= 12 ? u32At(f + 8) : none;
  return 0;
}

void CgStore::unloadAll() {
  for (Bank& b : banks_) b = Bank{};
  // The bytes stay until later loads write over them, and draw commands filed before still point
  // there.
  used_ = 0;
  unloadedReported_ = false;
  brokenReported_ = false;
}

// The result only borrows: its pointers lead into the store and fileName into names_, so it must
// not be kept across an unload. With any status but Ok, out may be partly filled.
CellStatus CgStore::resolve(uint32_t cellId, ResolvedCell& out) const {
  uint32_t bank = cellId >> 16, index = cellId & 0xFFFF;
  if (bank == 0 || bank >= kCgBanks || !banks_[bank].loaded) return CellStatus::Unloaded;
  const Bank& b = banks_[bank];
  const uint8_t* f = fileBytes(b);
  const uint64_t size = b.bytes;
  out.fileName = names_[bank];
  // All arithmetic in 64 bits: the offsets are any 32-bit numbers.
  uint64_t entry = uint64_t{b.cellTable} + 4 * uint64_t{index};
  if (entry + 4 > size) return CellStatus::Broken;
  // The table holds record offsets in units of two bytes: a stored 100 means 200 bytes past the
  // table's start.
  uint64_t record = uint64_t{b.cellTable} + 2 * uint64_t{u32At(f + entry)};
  if (record + 12 > size) return CellStatus::Broken;
  const uint8_t* r = f + record;
  uint64_t image = uint64_t{b.imageArea} + u16At(r) + (uint64_t{u16At(r + 2)} << 16);
  // The palette offset counts entries of four bytes, while the image offset counts single bytes.
  uint64_t palette = uint64_t{b.paletteArea} + 4 * (u16At(r + 4) + (uint64_t{u16At(r + 6)} << 16));
  if (image + 8 > size || palette + 4 > size) return CellStatus::Broken;
  out.rowLength = u16At(f + image + 4);
  out.pixels = f + image + 8;
  out.pixelBytes = static_cast<int64_t>(size - image - 8);
  out.palette = reinterpret_cast<const uint32_t*>(f + palette);
  if (palette % 4 != 0) return CellStatus::Broken;  // entries are whole words of the store
  out.parts = r + 12;
  uint64_t at = record + 12;
  int count = 0;
  // Each turn needs another 14 bytes inside the file, so a list without an end mark finishes as
  // Broken. Unknown and empty parts are counted too, because count is also the index given to
  // part().
  for (;; ++count, at += 14) {
    if (at + 14 > size) {
      // The list may end with a lone end mark shorter than a whole part.
      if (at + 2 <= size && u16At(f + at) == 0) break;
      return CellStatus::Broken;
    }
    CellPart p = out.part(count);
    if (p.type == 0) break;
    if (p.type != 1 && p.type != 2) continue;  // reported by the draw request
    if (p.w < 0 || p.h < 0 || p.a < 0 || p.b < 0) return CellStatus::Broken;
    if (p.w == 0 || p.h == 0) continue;
    if (p.a + p.w > out.rowLength) return CellStatus::Broken;
    // One past the last pixel used: a = 1, b = 0, w = 4, h = 2 in rows of 8 give 8 + 1 + 4 = 13,
    // so at least 13 pixel bytes must follow.
    int64_t last = static_cast<int64_t>(p.b + p.h - 1) * out.rowLength + p.a + p.w;
    if (last > out.pixelBytes) return CellStatus::Broken;
  }
  out.partCount = count;
  return CellStatus::Ok;
}

const uint32_t* CgStore::cellPalette(uint32_t cellId) const {
  ResolvedCell c;
  return resolve(cellId, c) == CellStatus::Ok ? c.palette : nullptr;
}

void CgStore::reportUnloaded(uint32_t cellId) {
  if (unloadedReported_) return;
  unloadedReported_ = true;
  uint32_t bank = cellId >> 16;
  std::string text(unloadedText_);
  if (bank < kCgBanks) text += names_[bank];
  errors_.sequenceError(text);
}

// Call this only for an id that resolve found Broken: that status implies a bank from 1 to 199,
// which the lookup of the name relies on.
void CgStore::reportBroken(uint32_t cellId) {
  if (brokenReported_) return;
  brokenReported_ = true;
  std::string text(brokenText_);
  text += names_[cellId >> 16];
  errors_.sequenceError(text);
}

}  // namespace zorv::player
