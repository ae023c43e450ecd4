// Parts of the saved game behind their writers. The page-top snapshot is refreshed before every
// statement while the page is empty, where almost nothing changes: each part counts its writes, and
// the snapshot copies a part only when its count moved since it last looked. Readers get a const
// view; the only way to write is edit(), which counts, so a write cannot slip past the snapshot.
// (A reference from edit() held across statements would: the debug builds compare every snapshot
// with a full copy to catch that.)
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace zorv::engine {

// What a snapshot records of a part it copied; kNeverCopied matches no revision.
inline constexpr uint64_t kNeverCopied = ~uint64_t{0};

// A count of writes that never goes back: a whole part assigned over (a reset to start values, say)
// is one more write of this part, not the other part's count.
class Revision {
 public:
  Revision() = default;
  Revision(const Revision&) {}
  Revision& operator=(const Revision&) {
    ++n_;
    return *this;
  }
  void bump() { ++n_; }
  uint64_t value() const { return n_; }

 private:
  uint64_t n_ = 0;
};

template <class T>
class Revised {
 public:
  Revised() = default;
  explicit Revised(T value) : value_(std::move(value)) {}

  const T& operator*() const { return value_; }
  const T* operator->() const { return &value_; }
  T& edit() {
    revision_.bump();
    return value_;
  }
  uint64_t revision() const { return revision_.value(); }

 private:
  T value_{};
  Revision revision_;
};

// A fixed table of slots, each counting its own writes as well, so that a snapshot after one
// sprite moved copies that sprite and not all of them.
template <class T, size_t N>
class RevisedSlots {
 public:
  static constexpr size_t size() { return N; }
  const T& operator[](size_t i) const { return slots_[i]; }
  auto begin() const { return slots_.begin(); }
  auto end() const { return slots_.end(); }
  T& edit(size_t i) {
    revision_.bump();
    slotRevisions_[i].bump();
    return slots_[i];
  }
  uint64_t revision() const { return revision_.value(); }
  uint64_t revision(size_t i) const { return slotRevisions_[i].value(); }

 private:
  std::array<T, N> slots_{};
  std::array<Revision, N> slotRevisions_{};
  Revision revision_;
};

}  // namespace zorv::engine
