// A table of named entries in definition order (labels, numeric and string aliases) with a constant-
// time lookup by name. Names are owned by the table; the index beside it keeps only each entry's
// hash and number, in open-addressed slots sized at twice the table's limit so probes stay short.
#pragma once

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zorv::engine {

// Names are short: a plain loop beats a call to memcmp, which shows in every jump and command lookup.
constexpr bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

namespace detail {

constexpr uint64_t mixName(uint64_t x) {
  x *= 0xBF58476D1CE4E5B9ull;
  return x ^ (x >> 31);
}

template <class U>
U loadRaw(const char* p) {
  U v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// n little-endian bytes. At compile time (the command table's index is built then) and on big-endian
// machines byte by byte; otherwise one load, which gives the same value.
constexpr uint64_t loadName(const char* p, size_t n) {
  if (!std::is_constant_evaluated() && std::endian::native == std::endian::little) {
    if (n == 8) return loadRaw<uint64_t>(p);
    if (n == 4) return loadRaw<uint32_t>(p);
  }
  uint64_t v = 0;
  for (size_t i = 0; i < n; ++i) v |= uint64_t{static_cast<uint8_t>(p[i])} << (8 * i);
  return v;
}

}  // namespace detail

// A name is hashed before every statement (command words, jumps), so this takes a few whole loads
// rather than a step per byte: 8-byte words, then the last 4 to 7 or 1 to 3 bytes in one go.
constexpr uint32_t nameHash(std::string_view name) {
  using detail::loadName, detail::mixName;
  const char* p = name.data();
  size_t left = name.size();
  uint64_t h = mixName(left + 0x9E3779B97F4A7C15ull);
  for (; left >= 8; p += 8, left -= 8) h = mixName(h ^ loadName(p, 8));
  uint64_t tail = 0;
  if (left >= 4)
    tail = loadName(p, 4) | loadName(p + left - 4, 4) << 32;
  else if (left > 0)
    tail = loadName(p, 1) | loadName(p + left / 2, 1) << 8 | loadName(p + left - 1, 1) << 16;
  return static_cast<uint32_t>(mixName(h ^ tail));
}

template <class T>
class NamedTable {
 public:
  struct Entry {
    std::string name;
    T value;
  };

  explicit NamedTable(size_t limit) : limit_(limit) {
    size_t slots = 16;
    while (slots < limit * 2) slots *= 2;
    slots_.resize(slots);
    mask_ = slots - 1;
    entries_.reserve(limit);
  }

  size_t limit() const { return limit_; }
  size_t size() const { return entries_.size(); }
  bool full() const { return entries_.size() >= limit_; }
  const Entry& operator[](size_t i) const { return entries_[i]; }

  void clear() {
    entries_.clear();
    std::fill(slots_.begin(), slots_.end(), Slot{});
  }

  // The value of the entry called `name`, or nullptr.
  const T* find(std::string_view name) const {
    uint32_t h = nameHash(name);
    for (size_t i = h & mask_;; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      if (s.entry < 0) return nullptr;
      if (s.hash == h && sameName(entries_[s.entry].name, name)) return &entries_[s.entry].value;
    }
  }

  // Appends an entry; the caller has made sure the table has room and the name is new (so the first
  // definition of a name is always the one found).
  void add(std::string_view name, T value) {
    uint32_t h = nameHash(name);
    size_t i = h & mask_;
    while (slots_[i].entry >= 0) i = (i + 1) & mask_;
    slots_[i] = Slot{h, static_cast<int32_t>(entries_.size())};
    entries_.push_back(Entry{std::string(name), std::move(value)});
  }

 private:
  struct Slot {
    uint32_t hash = 0;
    int32_t entry = -1;
  };
  size_t limit_;
  std::vector<Entry> entries_;
  std::vector<Slot> slots_;
  size_t mask_;
};

}  // namespace zorv::engine
