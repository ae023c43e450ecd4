// CG files and their banks. The index "usergxx.bin" names up to 199 CG files; a program loads them
// into numbered banks, one after another in one 16 MiB store, and refers to a picture by a cell id
// (bank in bits 16 to 31, cell index in bits 0 to 15).
//
// The store is made once and never compacted: unloading is only possible for all banks at once.
// Every offset taken from a CG file is checked against the bytes that were read for it: a cell that
// points outside its file resolves to nothing (and is reported once until the banks are unloaded),
// so drawing never reads outside the file.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "player/vm/host_link.h"

namespace zorv::player {

constexpr int kCgBanks = 200;  // bank 0 is never filled
constexpr uint32_t kStoreWords = 4194304;
// Palette reads of a direct draw reach up to 16 * 255 + 255 entries past a cell's first palette
// entry, which itself lies inside its file; the store ends with that many zero words so that such
// reads never leave it.
constexpr uint32_t kStoreTailWords = 16 * 255 + 256;

// One part of a cell as stored: a rectangle of the image placed relative to the cell's origin.
struct CellPart {
  int16_t type;  // 0 end of list, 1 with transparency (index 255 not drawn), 2 opaque
  int16_t dx, dy;
  int16_t w, h;
  int16_t a, b;  // left and top of the source rectangle
};

struct ResolvedCell {
  const uint8_t* pixels = nullptr;  // first pixel of the image
  int32_t rowLength = 0;
  int64_t pixelBytes = 0;            // bytes of the file from `pixels` on
  const uint32_t* palette = nullptr;  // the cell's first palette entry
  const uint8_t* parts = nullptr;     // the part list, 14 bytes a part
  int32_t partCount = 0;              // parts before the end mark
  std::string_view fileName;
  CellPart part(int i) const;
};

enum class CellStatus { Ok, Unloaded, Broken };

class CgStore {
 public:
  explicit CgStore(SequenceErrorSink& errors, ProgramFiles& files);

  // Reads "usergxx.bin" (unloading every bank first); reports "[usergxx.bin]が見つかりません" when
  // it cannot be read.
  void loadIndex();
  // 0 loaded (now or before), -1 file unreadable (reported here), -2 store full (the caller reports).
  int loadCg(int32_t bank);
  void unloadAll();

  // The cell's image, palette and parts, all checked against its file.
  CellStatus resolve(uint32_t cellId, ResolvedCell& out) const;
  // The cell's first palette entry, or null when its bank is not loaded or the cell is broken.
  const uint32_t* cellPalette(uint32_t cellId) const;

  // Reports a draw from an unloaded bank, or of a broken cell, once until every bank is unloaded.
  void reportUnloaded(uint32_t cellId);
  void reportBroken(uint32_t cellId);

  bool loaded(int32_t bank) const { return bank > 0 && bank < kCgBanks && banks_[bank].loaded; }
  uint32_t wordsUsed() const { return used_; }
  // Where a bank's file starts in the store, in words (tests).
  uint32_t bankStart(int32_t bank) const { return banks_[bank].start; }
  const std::string& name(int32_t bank) const { return names_[bank]; }

 private:
  struct Bank {
    bool loaded = false;
    uint32_t start = 0;      // words from the store's start
    uint32_t bytes = 0;      // bytes read
    uint32_t imageArea = 0;  // byte offsets inside the file
    uint32_t paletteArea = 0;
    uint32_t cellTable = 0;
  };
  const uint8_t* fileBytes(const Bank& b) const { return bytes_ + static_cast<size_t>(b.start) * 4; }

  SequenceErrorSink& errors_;
  ProgramFiles& files_;
  std::unique_ptr<uint32_t[]> store_;
  uint8_t* bytes_;
  uint32_t used_ = 0;
  std::array<Bank, kCgBanks> banks_{};
  std::array<std::string, kCgBanks> names_;
  std::array<uint32_t, kCgBanks> sizes_{};
  const std::string indexMissing_, unreadable_, unloadedText_, brokenText_;
  bool unloadedReported_ = false;
  bool brokenReported_ = false;
};

}  // namespace zorv::player
