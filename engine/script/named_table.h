// A table of named entries in definition order (labels, numeric and string aliases) with a constant-
// time lookup by name. Names are owned by the table; the index beside it keeps only each entry's
// hash and number, in open-addressed slots sized at twice the table's limit so probes stay short.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/name_hash.h"

namespace zorv::engine {

// Names are short: a plain loop beats a call to memcmp, which shows in every jump and command lookup.
constexpr bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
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
    // A loop looks the same name up again and again (the label it jumps back to): the entry found
    // last is compared first, which costs less than hashing the name. Names are unique, so an entry
    // with that name is the one.
    if (last_ < entries_.size() && sameName(entries_[last_].name, name)) return &entries_[last_].value;
    uint32_t h = nameHash(name);
    for (size_t i = h & mask_;; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      if (s.entry < 0) return nullptr;
      if (s.hash == h && sameName(entries_[s.entry].name, name)) {
        last_ = static_cast<size_t>(s.entry);
        return &entries_[s.entry].value;
      }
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
  mutable size_t last_ = 0;  // the entry find() returned last
};

}  // namespace zorv::engine
