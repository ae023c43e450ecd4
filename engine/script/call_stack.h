// The subroutine stack of `gosub` and `selgosub`: up to 1000 return positions. Callers check full()
// and empty() first and report the scenario's mistake themselves.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace zorv::engine {

class CallStack {
 public:
  static constexpr int kDepth = 1000;

  bool full() const { return depth_ == kDepth; }
  bool empty() const { return depth_ == 0; }
  int depth() const { return depth_; }
  std::span<const int32_t> positions() const { return {entries_.data(), static_cast<size_t>(depth_)}; }
  // Counts every change, so the snapshot copies the stack only when it moved.
  uint32_t revision() const { return revision_; }

  void push(int32_t position) {
    entries_[depth_++] = position;
    ++revision_;
  }
  int32_t pop() {
    ++revision_;
    return entries_[--depth_];
  }
  void clear() {
    depth_ = 0;
    ++revision_;
  }

 private:
  std::array<int32_t, kDepth> entries_{};
  int depth_ = 0;
  uint32_t revision_ = 0;
};

}  // namespace zorv::engine
