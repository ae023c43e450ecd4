// What the statement loop learnt about the command words it has read: for a text position, the
// row of the word that starts there and where its operands begin. Reading the word and looking
// it up is most of what a short statement costs, and loops run the same few positions again and
// again. An entry holds the bytes it was made from, the word, its blanks and the first byte behind
// them, and is used only while the text there still reads the same, for the same block and command
// table: nothing that changes the text has to remember the cache.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "engine/core/commands.h"

namespace zorv::engine {

class StatementCache {
 public:
  // The bytes of an entry: up to 16 from the word's start to the first byte behind its blanks.
  static constexpr int32_t kHeadBytes = 16;

  // The row of the word at `position` of `text` (`size` bytes and its NUL), and `after`, where
  // reading the word leaves the position; nullptr when nothing is known about it.
  const CommandRow* find(const char* text, int32_t size, int32_t position, Block block, const CommandTable* table,
                      int32_t& after) const {
    const Entry& en = entries_[slotOf(position)];
    if (en.position != position || en.block != block || en.table != table || !fits(size, position)) return nullptr;
    uint64_t lo, hi;
    std::memcpy(&lo, text + position, 8);
    std::memcpy(&hi, text + position + 8, 8);
    if (((lo & en.maskLo) != en.lo) | ((hi & en.maskHi) != en.hi)) return nullptr;
    after = en.after;
    return en.row;
  }

  // Remembers that the word at `position` reads as far as `after` (blanks included) and is the word
  // of `row`; positions whose bytes do not fit an entry are not kept.
  void remember(const char* text, int32_t size, int32_t position, int32_t after, Block block, const CommandTable* table,
                const CommandRow* row) {
    const int32_t n = after - position + 1;  // the first byte behind the blanks belongs to it
    if (n > kHeadBytes || !fits(size, position)) return;
    Entry& en = entries_[slotOf(position)];
    en.maskLo = n >= 8 ? ~0ull : (1ull << (8 * n)) - 1;
    en.maskHi = n <= 8 ? 0 : (n == 16 ? ~0ull : (1ull << (8 * (n - 8))) - 1);
    std::memcpy(&en.lo, text + position, 8);
    std::memcpy(&en.hi, text + position + 8, 8);
    en.lo &= en.maskLo;
    en.hi &= en.maskHi;
    en.position = position;
    en.after = after;
    en.block = block;
    en.table = table;
    en.row = row;
  }

 private:
  static constexpr size_t kSlots = 256;
  struct Entry {
    uint64_t lo = 0, hi = 0, maskLo = 0, maskHi = 0;
    int32_t position = -1, after = 0;
    const CommandTable* table = nullptr;
    const CommandRow* row = nullptr;
    Block block = Block::Define;
  };
  static size_t slotOf(int32_t position) { return static_cast<uint32_t>(position) % kSlots; }
  // The 16 bytes from `position` lie inside the text and its NUL.
  static bool fits(int32_t size, int32_t position) { return position >= 0 && position + kHeadBytes <= size + 1; }
  std::array<Entry, kSlots> entries_{};
};

}  // namespace zorv::engine
