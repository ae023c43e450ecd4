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

template <class T>
class Revised {
 public:
  Revised() = default;
  template <class... A>
  explicit Revised(A&&... a) : value_(std::forward<A>(a)...) {}

  const T& operator*() const { return value_; }
  const T* operator->() const { return &value_; }
  T& edit() {
    ++revision_;
    return value_;
  }
  uint64_t revision() const { return revision_; }

 private:
  T value_{};
  uint64_t revision_ = 0;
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
    ++revision_;
    ++slotRevisions_[i];
    return slots_[i];
  }
  uint64_t revision() const { return revision_; }
  uint64_t revision(size_t i) const { return slotRevisions_[i]; }

 private:
  std::array<T, N> slots_{};
  std::array<uint64_t, N> slotRevisions_{};
  uint64_t revision_ = 0;
};

}  // namespace zorv::engine
